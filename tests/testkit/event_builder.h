// Event records for the tests, built in one way:
//   EventRecord e = testkit::EventOn(19900110, "Dentist").Category("HOL").Repeats('W').At(930);
// By default the description is padded with blanks to 50, as the Event section stores it, the
// category is MSC, and the event neither repeats nor has a time nor a notice. Unpadded() keeps
// the description as given (as a file built by another program may hold it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/calendar.h"
#include "core/event_table.h"
#include "core/repetition.h"

namespace vrn::testkit {

class EventOn {
 public:
  EventOn(PackedDate date, std::string_view description) : date_(date), description_(description) {}

  EventOn& Category(std::string_view code) {
    category_ = std::string(code);
    return *this;
  }
  EventOn& Repeats(char code) {
    repetition_ = code;
    return *this;
  }
  EventOn& At(std::int16_t time) {
    time_ = time;
    return *this;
  }
  EventOn& Notice(int days) {
    notice_ = days;
    return *this;
  }
  EventOn& Unpadded() {
    padded_ = false;
    return *this;
  }

  EventRecord Record() const {
    EventRecord e;
    std::string text = description_;
    if (padded_) text.resize(kMaxDescription, ' ');
    e.Description.Assign(text);
    e.CategoryCode.Assign(category_);
    e.Repetition = static_cast<RepetitionCode>(repetition_);
    e.Date = date_;
    e.NotifyDays = static_cast<std::uint8_t>(notice_);
    e.Time = time_;
    return e;
  }
  operator EventRecord() const { return Record(); }  // NOLINT: a builder stands for its record

 private:
  PackedDate date_;
  std::string description_;
  std::string category_ = "MSC";
  char repetition_ = ' ';
  int notice_ = 0;
  std::int16_t time_ = kNoTime;
  bool padded_ = true;
};

}  // namespace vrn::testkit
