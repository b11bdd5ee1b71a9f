// The calendar fixture moved to tests/events/; this name stays for tests not yet moved.
#pragma once

#include "tests/events/calendar_fixture.h"
