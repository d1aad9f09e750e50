// Build-time tool: draws the program's icon (data/kalvero.svg) as a PNG of
// a given size, for the web site's home-screen and shelf icons. It knows
// the part of SVG that the icon is drawn with: <svg viewBox>, <g>, <rect>,
// <circle>, <ellipse> and <path> of straight lines (M, L, H, V, Z), filled
// and stroked in flat colours with miter joins and butt ends; anything
// else stops it with its name, so the icon cannot change into something it
// draws wrongly. Each pixel is the share of 6x6 samples a shape covers.
// With --safe-zone COLOUR the icon is drawn for a maskable icon: on that
// colour, within the middle circle of 80% that every mask keeps.
// The PNG is 8-bit RGBA (platform/picture/png_file.h).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/picture/png_file.h"

namespace {

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "svg2png: %s\n", why.c_str());
  std::exit(1);
}

struct Colour {
  float r = 0, g = 0, b = 0;
};

std::optional<Colour> ParseColour(const std::string& s) {
  if (s == "none") return std::nullopt;
  auto hex = [&](size_t at, size_t n) {
    const unsigned v = unsigned(std::strtoul(s.substr(at, n).c_str(), nullptr, 16));
    return n == 1 ? float(v * 17) / 255 : float(v) / 255;
  };
  const bool valid = s.size() > 1 && s[0] == '#' && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
  if (valid && s.size() == 4) return Colour{hex(1, 1), hex(2, 1), hex(3, 1)};
  if (valid && s.size() == 7) return Colour{hex(1, 2), hex(3, 2), hex(5, 2)};
  Fail("colour '" + s + "' is not #rgb, #rrggbb or none");
}

double Number(const std::string& s) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end) Fail("'" + s + "' is not a number");
  return v;
}

// Painting as inherited from the enclosing groups.
struct Paint {
  std::optional<Colour> fill = Colour{};
  std::optional<Colour> stroke;
  double strokeWidth = 1;
};

struct Point {
  double x, y;
};

// Straight-line subpaths, each with whether it was closed.
struct Outline {
  std::vector<std::vector<Point>> subpaths;
  std::vector<bool> closed;
};

Outline ParsePath(const std::string& d) {
  Outline out;
  size_t i = 0;
  char command = 0;
  Point at{0, 0}, start{0, 0};
  auto skip = [&] {
    while (i < d.size() && (std::isspace(static_cast<unsigned char>(d[i])) || d[i] == ',')) ++i;
  };
  auto number = [&] {
    skip();
    const char* begin = d.c_str() + i;
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin) Fail("path data '" + d + "' wants a number at " + std::to_string(i));
    i += size_t(end - begin);
    return v;
  };
  for (skip(); i < d.size(); skip()) {
    if (std::isalpha(static_cast<unsigned char>(d[i]))) command = d[i++];
    const bool relative = std::islower(static_cast<unsigned char>(command));
    const Point origin = relative ? at : Point{0, 0};
    switch (std::toupper(static_cast<unsigned char>(command))) {
      case 'M': {
        const double x = number(), y = number();
        at = start = {origin.x + x, origin.y + y};
        out.subpaths.push_back({at});
        out.closed.push_back(false);
        command = relative ? 'l' : 'L';  // coordinates after a move are lines
        continue;
      }
      case 'L': {
        const double x = number(), y = number();
        at = {origin.x + x, origin.y + y};
        break;
      }
      case 'H': at.x = (relative ? at.x : 0) + number(); break;
      case 'V': at.y = (relative ? at.y : 0) + number(); break;
      case 'Z':
        if (out.subpaths.empty()) Fail("path data '" + d + "' closes before it starts");
        out.closed.back() = true;
        at = start;
        command = 0;
        continue;
      default: Fail(std::string("path command '") + command + "' in '" + d + "' is not drawn");
    }
    if (out.subpaths.empty()) Fail("path data '" + d + "' draws before it moves");
    out.subpaths.back().push_back(at);
  }
  return out;
}

// A shape answers whether a point lies in its fill and in its stroke, and
// gives the box outside which it has neither.
struct Shape {
  enum Kind { Rect, Ellipse, Path } kind = Rect;
  double x = 0, y = 0, w = 0, h = 0;  // Rect: corner and size; Ellipse: centre and radii
  Outline outline;
  Paint paint;

  void Box(double& x0, double& y0, double& x1, double& y1) const {
    const double m = paint.stroke ? paint.strokeWidth * 4 : 0;  // room for miters
    if (kind == Rect) {
      x0 = x - m, y0 = y - m, x1 = x + w + m, y1 = y + h + m;
    } else if (kind == Ellipse) {
      x0 = x - w - m, y0 = y - h - m, x1 = x + w + m, y1 = y + h + m;
    } else {
      x0 = y0 = 1e300, x1 = y1 = -1e300;
      for (const auto& sub : outline.subpaths)
        for (const Point& p : sub) {
          x0 = std::min(x0, p.x - m), y0 = std::min(y0, p.y - m);
          x1 = std::max(x1, p.x + m), y1 = std::max(y1, p.y + m);
        }
    }
  }

  bool InFill(Point p) const {
    if (kind == Rect) return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
    if (kind == Ellipse) return std::pow((p.x - x) / w, 2) + std::pow((p.y - y) / h, 2) <= 1;
    int winding = 0;  // non-zero rule, each subpath closed
    for (const auto& sub : outline.subpaths)
      for (size_t k = 0; k < sub.size(); ++k) {
        const Point a = sub[k], b = sub[(k + 1) % sub.size()];
        if ((a.y <= p.y) != (b.y <= p.y)) {
          const double cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
          if (b.y > a.y && cross > 0) ++winding;  // upwards, the point on its left
          if (b.y < a.y && cross < 0) --winding;  // downwards, the point on its right
        }
      }
    return winding != 0;
  }

  bool InStroke(Point p) const {
    const double half = paint.strokeWidth / 2;
    if (kind == Rect) {
      const bool outer = p.x >= x - half && p.x < x + w + half && p.y >= y - half && p.y < y + h + half;
      const bool inner = p.x >= x + half && p.x < x + w - half && p.y >= y + half && p.y < y + h - half;
      return outer && !inner;
    }
    if (kind == Ellipse) {
      // The distance to the curve, to first order: near the curve, where a
      // stroke's samples lie, it is exact to a small fraction of a pixel.
      const double u = (p.x - x) / w, v = (p.y - y) / h, g = std::sqrt(u * u + v * v);
      if (g == 0) return false;
      const double gx = u / (w * g), gy = v / (h * g);
      return std::fabs(g - 1) / std::sqrt(gx * gx + gy * gy) <= half;
    }
    for (size_t s = 0; s < outline.subpaths.size(); ++s) {
      const auto& sub = outline.subpaths[s];
      const bool closed = outline.closed[s];
      const size_t n = sub.size(), segments = closed ? n : n - 1;
      for (size_t k = 0; k < segments; ++k)
        if (InSegment(p, sub[k], sub[(k + 1) % n], half)) return true;
      for (size_t k = closed ? 0 : 1; k < (closed ? n : n - 1); ++k)
        if (InMiter(p, sub[(k + n - 1) % n], sub[k], sub[(k + 1) % n], half)) return true;
    }
    return false;
  }

  static bool InSegment(Point p, Point a, Point b, double half) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len == 0) return false;
    const double along = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len;
    const double across = ((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
    return along >= 0 && along < len && std::fabs(across) <= half;
  }

  // The corner that a miter join adds outside the two segments' strokes
  // meeting at b (SVG's miter limit, 4, makes a sharper corner a bevel).
  static bool InMiter(Point p, Point a, Point b, Point c, double half) {
    double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    if (lu == 0 || lv == 0) return false;
    ux /= lu, uy /= lu, vx /= lv, vy /= lv;
    const double turn = ux * vy - uy * vx;
    if (std::fabs(turn) < 1e-12) return false;
    // The outer side's normals: on the left of a right turn.
    const double side = turn > 0 ? -1 : 1;
    const Point p1{b.x - uy * half * side, b.y + ux * half * side};
    const Point p2{b.x - vy * half * side, b.y + vx * half * side};
    const double cosine = ux * vx + uy * vy;
    const double ratio = 1 / std::sqrt((1 + cosine) / 2);  // miter length over stroke width
    std::vector<Point> corner{b, p1};
    if (ratio <= 4) {
      const double bx = p1.x - b.x + p2.x - b.x, by = p1.y - b.y + p2.y - b.y, bl = std::hypot(bx, by);
      corner.push_back({b.x + bx / bl * half * ratio, b.y + by / bl * half * ratio});
    }
    corner.push_back(p2);
    // Inside the convex corner: on the same side of each of its edges.
    int sign = 0;
    for (size_t k = 0; k < corner.size(); ++k) {
      const Point e0 = corner[k], e1 = corner[(k + 1) % corner.size()];
      const double cross = (e1.x - e0.x) * (p.y - e0.y) - (e1.y - e0.y) * (p.x - e0.x);
      const int s = (cross > 0) - (cross < 0);
      if (s == 0) continue;
      if (sign == 0) sign = s;
      else if (s != sign) return false;
    }
    return true;
  }
};

struct Icon {
  double viewWidth = 0, viewHeight = 0;
  std::vector<Shape> shapes;
};

Icon ParseSvg(const std::string& text) {
  Icon icon;
  std::vector<Paint> paints{Paint{}};
  size_t i = 0;
  bool root = false;
  while ((i = text.find('<', i)) != std::string::npos) {
    if (text.compare(i, 4, "<!--") == 0) {
      i = text.find("-->", i);
      if (i == std::string::npos) Fail("a comment is not closed");
      continue;
    }
    if (text.compare(i, 2, "<?") == 0) {
      i = text.find("?>", i);
      continue;
    }
    const size_t end = text.find('>', i);
    if (end == std::string::npos) Fail("a tag is not closed");
    std::string tag = text.substr(i + 1, end - i - 1);
    i = end + 1;
    if (tag[0] == '/') {
      if (tag == "/g") {
        if (paints.size() < 2) Fail("</g> closes no group");
        paints.pop_back();
      }
      continue;
    }
    const bool empty = !tag.empty() && tag.back() == '/';
    if (empty) tag.pop_back();
    const size_t nameEnd = tag.find_first_of(" \t\r\n");
    const std::string name = tag.substr(0, nameEnd);
    std::map<std::string, std::string> attributes;
    for (size_t a = nameEnd; a != std::string::npos && a < tag.size();) {
      a = tag.find_first_not_of(" \t\r\n", a);
      if (a == std::string::npos) break;
      const size_t eq = tag.find('=', a);
      if (eq == std::string::npos || eq + 1 >= tag.size() || (tag[eq + 1] != '"' && tag[eq + 1] != '\''))
        Fail("<" + name + "> has an attribute that is not name=\"value\"");
      const size_t close = tag.find(tag[eq + 1], eq + 2);
      if (close == std::string::npos) Fail("<" + name + "> has an attribute's value that is not closed");
      attributes[tag.substr(a, eq - a)] = tag.substr(eq + 2, close - eq - 2);
      a = close + 1;
    }
    auto get = [&](const char* key) {
      const auto it = attributes.find(key);
      if (it == attributes.end()) Fail("<" + name + "> has no " + key);
      return Number(it->second);
    };
    Paint paint = paints.back();
    for (const auto& [key, value] : attributes) {
      if (key == "fill") paint.fill = ParseColour(value);
      else if (key == "stroke") paint.stroke = ParseColour(value);
      else if (key == "stroke-width") paint.strokeWidth = Number(value);
    }
    static const std::map<std::string, std::vector<std::string>> geometry{
        {"svg", {"xmlns", "width", "height", "viewBox"}}, {"g", {}},
        {"rect", {"x", "y", "width", "height"}},           {"circle", {"cx", "cy", "r"}},
        {"ellipse", {"cx", "cy", "rx", "ry"}},             {"path", {"d"}}};
    const auto known = geometry.find(name);
    if (known == geometry.end()) Fail("<" + name + "> is not drawn");
    for (const auto& [key, value] : attributes) {
      bool ok = key == "fill" || key == "stroke" || key == "stroke-width";
      for (const std::string& k : known->second) ok = ok || key == k;
      if (!ok) Fail("<" + name + ">'s attribute " + key + " is not drawn");
    }
    if (name == "svg") {
      double x = 0, y = 0;
      if (std::sscanf(attributes["viewBox"].c_str(), "%lf %lf %lf %lf", &x, &y, &icon.viewWidth, &icon.viewHeight) != 4 ||
          x != 0 || y != 0 || icon.viewWidth <= 0 || icon.viewWidth != icon.viewHeight)
        Fail("the viewBox is not a square from 0 0");
      root = true;
      continue;
    }
    if (!root) Fail("<" + name + "> before <svg>");
    if (name == "g") {
      if (!empty) paints.push_back(paint);
      continue;
    }
    Shape shape;
    if (name == "rect") {
      shape.kind = Shape::Rect, shape.x = get("x"), shape.y = get("y"), shape.w = get("width"), shape.h = get("height");
    } else if (name == "circle") {
      shape.kind = Shape::Ellipse, shape.x = get("cx"), shape.y = get("cy"), shape.w = shape.h = get("r");
    } else if (name == "ellipse") {
      shape.kind = Shape::Ellipse, shape.x = get("cx"), shape.y = get("cy"), shape.w = get("rx"), shape.h = get("ry");
    } else {
      shape.kind = Shape::Path;
      shape.outline = ParsePath(attributes["d"]);
    }
    shape.paint = paint;
    icon.shapes.push_back(shape);
  }
  if (!root) Fail("no <svg>");
  return icon;
}

// Premultiplied RGBA in [0, 1].
struct Pixel {
  float r = 0, g = 0, b = 0, a = 0;
  void Over(const Colour& c, float cover) {
    r = c.r * cover + r * (1 - cover);
    g = c.g * cover + g * (1 - cover);
    b = c.b * cover + b * (1 - cover);
    a = cover + a * (1 - cover);
  }
};

constexpr int Samples = 6;

// The icon drawn into the square at (left, top) of side `side` pixels.
void Draw(const Icon& icon, std::vector<Pixel>& image, int size, double left, double top, double side) {
  const double scale = side / icon.viewWidth;
  std::vector<uint8_t> fill(size_t(Samples) * Samples), stroke(fill.size());
  for (const Shape& shape : icon.shapes) {
    double x0, y0, x1, y1;
    shape.Box(x0, y0, x1, y1);
    const int px0 = std::max(0, int(std::floor(left + x0 * scale))), py0 = std::max(0, int(std::floor(top + y0 * scale)));
    const int px1 = std::min(size, int(std::ceil(left + x1 * scale))), py1 = std::min(size, int(std::ceil(top + y1 * scale)));
    for (int py = py0; py < py1; ++py)
      for (int px = px0; px < px1; ++px) {
        int filled = 0, stroked = 0;
        for (int sy = 0; sy < Samples; ++sy)
          for (int sx = 0; sx < Samples; ++sx) {
            const Point p{(px + (sx + 0.5) / Samples - left) / scale, (py + (sy + 0.5) / Samples - top) / scale};
            filled += shape.paint.fill && shape.InFill(p);
            stroked += shape.paint.stroke && shape.InStroke(p);
          }
        Pixel& pixel = image[size_t(py) * size + px];
        if (filled) pixel.Over(*shape.paint.fill, float(filled) / (Samples * Samples));
        if (stroked) pixel.Over(*shape.paint.stroke, float(stroked) / (Samples * Samples));
      }
  }
}

std::vector<uint8_t> Png(const std::vector<Pixel>& image, int size) {
  std::vector<uint8_t> rgba;
  rgba.reserve(size_t(size) * size_t(size) * 4);
  auto level = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  for (const Pixel& p : image) {
    const float a = p.a > 0 ? p.a : 1;
    rgba.insert(rgba.end(), {level(p.r / a), level(p.g / a), level(p.b / a), level(p.a)});
  }
  return EncodePng(size, size, 4, rgba);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 6 && std::strcmp(argv[4], "--safe-zone") == 0)) {
    std::fprintf(stderr, "usage: svg2png ICON.svg SIZE OUT.png [--safe-zone #rrggbb]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) Fail(std::string("cannot read ") + argv[1]);
  const Icon icon = ParseSvg({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  const int size = std::atoi(argv[2]);
  if (size < 16 || size > 4096) Fail(std::string("size ") + argv[2] + " is not from 16 to 4096");
  std::vector<Pixel> image(size_t(size) * size);
  if (argc == 6) {
    // The square inside the safe zone's circle, whose radius is 40% of the
    // icon, in whole pixels.
    const std::optional<Colour> background = ParseColour(argv[5]);
    if (!background) Fail("the safe zone's background cannot be none");
    for (Pixel& p : image) p.Over(*background, 1);
    const double side = std::floor(0.8 * size / std::sqrt(2.0));
    const double at = std::floor((size - side) / 2);
    Draw(icon, image, size, at, at, side);
  } else {
    Draw(icon, image, size, 0, 0, size);
  }
  const std::vector<uint8_t> png = Png(image, size);
  std::FILE* out = std::fopen(argv[3], "wb");
  if (!out || std::fwrite(png.data(), 1, png.size(), out) != png.size() || std::fclose(out) != 0)
    Fail(std::string("cannot write ") + argv[3]);
  return 0;
}
