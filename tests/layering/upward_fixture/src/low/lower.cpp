#include "low/lower.h"
