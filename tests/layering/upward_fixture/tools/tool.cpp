#include "high/upper.h"
#include "local.h"
