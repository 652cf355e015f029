#include "support/overlay_test.h"
