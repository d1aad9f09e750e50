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
 * redirected its streams: with this one's standard handles. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <stdio.h>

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

int wmain(void) {
  wchar_t *command = after_own_name(GetCommandLineW());
  STARTUPINFOW start = {sizeof start};
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION child;
  if (!CreateProcessW(NULL, command, NULL, NULL, TRUE, 0, NULL, NULL, &start, &child)) {
    fprintf(stderr, "exit_code.exe: cannot start %ls (error %lu)\n", command, GetLastError());
    return 126;
  }
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  if (!GetExitCodeProcess(child.hProcess, &code)) code = 125;
  wchar_t file[MAX_PATH];
  DWORD length = GetEnvironmentVariableW(L"KALVERO_EXIT_CODE_FILE", file, MAX_PATH);
  if (length > 0 && length < MAX_PATH) {
    FILE *out = _wfopen(file, L"w");
    if (out) {
      fprintf(out, "%lu\n", code);
      fclose(out);
    }
  }
  return (int)code;
}
