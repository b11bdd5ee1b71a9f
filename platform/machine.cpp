/*
 * Builds the machine around its backend and serialises the timer tick. tick_mu_ is held for the
 * whole run of a handler, horizon query or BetweenTicks body, so each waits for the others. The
 * mutex is not recursive: code run under it must not call back into these methods.
 */
#include "platform/machine.h"

#include <utility>

namespace vrn::platform {

Machine::Machine(std::unique_ptr<Backend> backend, DosConfig dos_config,
                 std::unique_ptr<PrinterDevice> printer)
    : backend_(std::move(backend)) {
  dos_ = std::make_unique<Dos>(
      std::move(dos_config), [this] { return backend_->Now(); }, std::move(printer));
  console_ = std::make_unique<Console>(*this);
  // Comes last, so that the backend is handed a Machine whose dos_ and console_ exist.
  backend_->Attach(*this);
}

Machine::~Machine() {
  Shutdown();
}

bool Machine::CursorVisible() const {
  // The mask covers bits 5 and 6 of CH: 0607h gives 0, visible; 2607h gives 2000h, hidden.
  return (CursorShape() & 0x6000) == 0;
}

Machine::TickHandler Machine::GetTickHandler() const {
  std::lock_guard lock(tick_mu_);
  return tick_handler_;
}

void Machine::SetTickHandler(TickHandler handler, TickHorizon horizon) {
  // Taking the lock waits for a tick that is running, so the old handler never runs afterwards.
  const bool present = static_cast<bool>(handler);
  {
    std::lock_guard lock(tick_mu_);
    tick_handler_ = std::move(handler);
    tick_horizon_ = tick_handler_ ? std::move(horizon) : nullptr;
  }
  // Outside the lock, so the backend can call TickHorizonNow from here without deadlock.
  backend_->TickHandlerSet(present);
}

std::int64_t Machine::TickHorizonNow() const {
  std::lock_guard lock(tick_mu_);
  if (!tick_handler_) return kIdleHorizon;
  if (!tick_horizon_) return 0;
  const std::int64_t h = tick_horizon_();
  return h < 0 ? 0 : (h > kIdleHorizon ? kIdleHorizon : h);
}

void Machine::RunTick() {
  std::lock_guard lock(tick_mu_);
  if (tick_handler_) tick_handler_();
}

void Machine::BetweenTicks(const std::function<void()>& body) const {
  std::lock_guard lock(tick_mu_);
  body();
}

void Machine::Shutdown() {
  if (shut_down_) return;
  shut_down_ = true;
  SetTickHandler(nullptr);
  backend_->Detach();
}

}  // namespace vrn::platform
