// A layout of charges that the host holds for the program: the one it was
// started with (the desktop's command line, the page's address) and the
// one on the field now, which the page's address follows so that a link or
// a reload brings the field back. Layouts are UTF-8 text.
#pragma once
#include <string>
#include <string_view>

// The layout the program was started with; empty for none.
std::string_view StartingLayout();
// The starting layout cannot be taken; the reasons say why, in Russian and
// in English. The host tells the user its own way: the desktop writes the
// English to its standard error and ends the program with exit code 2; the
// page shows the Russian beside the screen, and the program goes on with
// no charges.
void RefuseStartingLayout(std::string_view russian, std::string_view english);
// The charges on the field, each time they change.
void KeepLayout(std::string_view layout);
// How the host may check a layout it is handed while the program runs (a
// saved picture opened on the page) before it opens it as a link would,
// so that a layout the program would refuse leaves the field as it is:
// true where the program takes it, else the reasons in Russian and in
// English. Given once, before the starting layout is taken.
void CheckLayoutsWith(bool (*check)(std::string_view layout, std::string& russian, std::string& english));
