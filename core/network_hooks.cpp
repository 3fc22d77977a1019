/*
 * Defines the one shared hook record; its entries start null.
 */
#include "core/network_hooks.h"

NetworkHooks network_hooks;
