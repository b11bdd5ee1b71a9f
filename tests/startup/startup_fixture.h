// The start-up fixture moved to tests/apps/; this name stays for tests not yet moved.
#pragma once

#include "tests/apps/startup_fixture.h"
