// The list fixture moved to tests/events/; this name stays for tests not yet moved.
#pragma once

#include "tests/events/lists_fixture.h"
