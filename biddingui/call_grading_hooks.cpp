/*
 * Defines the shared grading record; it starts with null pointers, hence without grading.
 */
#include "biddingui/call_grading_hooks.h"

CallGradingHooks call_grading_hooks;
