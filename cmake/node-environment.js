// Node's environment variables for the program's getenv, as a native
// build sees them (KALVERO_SOAK_EVENTS, GTEST_FILTER and the like). A
// program that never reads its environment has no ENV.
Module['preRun'] = (Module['preRun'] || []).concat(function () {
  if (typeof ENV !== 'undefined') Object.assign(ENV, process.env);
});
