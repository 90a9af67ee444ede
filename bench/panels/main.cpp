/*
 * Supplies the program's entry point through the growth reporter's macro.
 */
#include "fixtures/growthreporter.h"

QUENBY_BENCHMARK_MAIN_WITH_GROWTH()
