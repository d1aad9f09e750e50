/*
 * Repaints the strip, filling it first because the bar would cover text already drawn, and then
 * passes the same three lines to AnnounceHints.
 */
#include "ui/hint_bar.h"

#include "platform/announce.h"
#include "platform/graphics.h"
#include "ui/mouse.h"

void HintBar(std::string_view line1, std::string_view line2, std::string_view line3) {
  SetFillColour(7);
  FillBar(10, 430, 625, 470);
  SetDrawColour(0);
  DrawText(20, 435, line1);
  DrawText(20, 445, line2);
  DrawText(20, 455, line3);
  AnnounceHints(line1, line2, line3);
}

void ShowHints(std::string_view line1, std::string_view line2, std::string_view line3) {
  MouseHide();
  HintBar(line1, line2, line3);
  MouseShow();
}
