/* Runs the command line that follows its own name, as a Windows parent
 * does, and waits for it; then writes the child's exit code, as Windows
 * gives it, into the file that KALVERO_EXIT_CODE_FILE names (a Windows
 * path) and ends with that code.
 *
 * For the Windows tests under Wine: Wine's server kills (SIGKILL) a
 * process whose Windows side has ended but whose Unix side is slow to go,
 * as on a busy machine it may be (its graphics libraries winding down),
 * and that process's Unix exit status is then 137 whatever its code was.
 * The code in the file is the one the program ended with.
 *
 * A window program itself (no console of its own, as Explorer's children
 * have none), so the child starts as it would from a shell that
 * redirected its streams: with this one's standard handles.
 *
 * Wine on a busy machine may fail to start a process at all (error 1359,
 * ERROR_INTERNAL_ERROR, the program never run): the start is asked again,
 * three times at most, a second apart; each failure is written into the
 * file that KALVERO_START_LOG names, and the last on standard error when
 * all three fail. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

/* The command line after the first word (this program's name, quoted or
 * not, as Windows splits it) and the blanks after it. */
static wchar_t *after_own_name(wchar_t *p) {
  if (*p == L'"') {
    for (++p; *p && *p != L'"'; ++p) {}
    if (*p) ++p;
  } else {
    while (*p && *p != L' ' && *p != L'\t') ++p;
  }
  while (*p == L' ' || *p == L'\t') ++p;
  return p;
}

/* The file that the environment variable NAME names, opened in MODE; or
 * none. */
static FILE *named_file(const wchar_t *name, const wchar_t *mode) {
  wchar_t path[MAX_PATH];
  DWORD length = GetEnvironmentVariableW(name, path, MAX_PATH);
  return length > 0 && length < MAX_PATH ? _wfopen(path, mode) : NULL;
}

int wmain(void) {
  wchar_t *command = after_own_name(GetCommandLineW());
  STARTUPINFOW start = {sizeof start};
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION child;
  for (int attempt = 1;; ++attempt) {
    /* CreateProcessW may write into the command line it is given. */
    wchar_t *line = _wcsdup(command);
    BOOL started = line && CreateProcessW(NULL, line, NULL, NULL, TRUE, 0, NULL, NULL, &start, &child);
    DWORD error = GetLastError();
    free(line);
    if (started) break;
    FILE *log = named_file(L"KALVERO_START_LOG", L"a");
    if (log) {
      fprintf(log, "attempt %d: cannot start %ls (error %lu)\n", attempt, command, error);
      fclose(log);
    }
    if (attempt == 3) {
      fprintf(stderr, "exit_code.exe: cannot start %ls (error %lu), three times\n", command, error);
      return 126;
    }
    Sleep(1000);
  }
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  if (!GetExitCodeProcess(child.hProcess, &code)) code = 125;
  FILE *out = named_file(L"KALVERO_EXIT_CODE_FILE", L"w");
  if (out) {
    fprintf(out, "%lu\n", code);
    fclose(out);
  }
  return (int)code;
}
