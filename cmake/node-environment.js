// Node's environment variables for the program's getenv, as a native
// build sees them (KALVERO_SOAK_EVENTS, GTEST_FILTER and the like).
Module['preRun'] = (Module['preRun'] || []).concat(function () {
  Object.assign(ENV, process.env);
});
