// A layout of charges in a link's fragment, the part of the page's address
// after "#": parameters name=value separated by "&", the layout the value
// of "charges" (its name read without regard to case), percent-decoded;
// any other parameter is kept and ignored. A fragment with no "=" at all
// (a layout pasted after "#") is taken whole as the layout. The page reads
// its address by this rule, and a saved picture's file carries its layout
// as such a fragment (saved_picture.h).
#pragma once
#include <string>
#include <string_view>

// The layout in a fragment (without its "#"); empty for none.
std::string FragmentLayout(std::string_view fragment);
// The fragment that carries a layout alone: "charges=" and the layout.
std::string LayoutFragment(std::string_view layout);
// Whether text is UTF-8 throughout.
bool IsUtf8(std::string_view text);
