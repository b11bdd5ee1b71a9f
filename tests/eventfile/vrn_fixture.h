// The event file fixture moved to tests/program/; this name stays for tests not yet moved.
#pragma once

#include "tests/program/vrn_fixture.h"
