/*
 * Turns UTF-8 text into white images whose alpha carries the glyph shapes, using SDL_ttf. Measure
 * and Render both split the text through Lines and work out the box by the same formula, so a
 * measured size matches the rendered image as long as a font is open. Fonts are opened on first
 * use and shared by all calls through fonts_ until the renderer is destroyed.
 */
#include "platform/render/TextRenderer.h"

#include "platform/base/Log.h"
#include "platform/render/FontFinder.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace kav {

namespace {
constexpr int MIN_SIZE = 1;
constexpr int MAX_SIZE = 512;
constexpr int MAX_OUTLINE = 64;
}  // namespace

struct TextRenderer::Fonts {
    struct Entry {
        int size;
        bool bold;
        int outline;
        TTF_Font* font;
    };
    bool ttfStarted = false;
    std::string regularPath, boldPath;
    std::vector<Entry> open;

    // Size and outline are settings of an open TTF_Font, so each combination gets its own handle
    // and no call has to change one that another relies on. Bold falls back to the regular file
    // when there is no bold one. Failed opens are not stored, so the next call tries again. The
    // returned font belongs to this struct.
    TTF_Font* Get(int size, bool bold, int outline) {
        for (const Entry& e : open)
            if (e.size == size && e.bold == bold && e.outline == outline) return e.font;
        const std::string& path = bold && !boldPath.empty() ? boldPath : regularPath;
        if (!ttfStarted || path.empty()) return nullptr;
        TTF_Font* font = TTF_OpenFont(path.c_str(), size);
        if (!font) {
            Log::Error("Cannot open font {} at size {}: {}", path, size, TTF_GetError());
            return nullptr;
        }
        if (outline > 0) TTF_SetFontOutline(font, outline);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        open.push_back({size, bold, outline, font});
        return font;
    }
};

TextRenderer::TextRenderer() : fonts_(std::make_unique<Fonts>()) {
    if (TTF_Init() != 0) {
        Log::Error("SDL_ttf did not start: {}", TTF_GetError());
        return;
    }
    fonts_->ttfStarted = true;
    fonts_->regularPath = FontFinder::Find(false);
    fonts_->boldPath = FontFinder::Find(true);
    // A bold font alone still serves regular text, so Ready needs to look at regularPath only.
    if (fonts_->regularPath.empty()) fonts_->regularPath = fonts_->boldPath;
}

TextRenderer::~TextRenderer() {
    // Fonts must be closed before TTF_Quit, which shuts down the library they belong to.
    for (auto& e : fonts_->open) TTF_CloseFont(e.font);
    fonts_->open.clear();
    if (fonts_->ttfStarted) TTF_Quit();
}

bool TextRenderer::Ready() const { return fonts_->ttfStarted && !fonts_->regularPath.empty(); }

namespace {

// Rounds, then clamps: 0.3 becomes 1 and 600 becomes 512.
int PixelSize(const TextStyle& s) { return std::clamp(static_cast<int>(std::lround(s.size)), MIN_SIZE, MAX_SIZE); }
int OutlineSize(const TextStyle& s) { return std::clamp(static_cast<int>(std::lround(s.outline)), 0, MAX_OUTLINE); }

int LineWidth(TTF_Font* font, const std::string& line) {
    if (line.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Copies a white-on-alpha glyph surface into the image at (x, y), keeping the
// stronger alpha where lines touch.
void Stamp(SDL_Surface* glyphs, RgbaImage& into, int x, int y) {
    // Conversion gives a known byte order, so alpha is the fourth byte of a pixel whatever format
    // SDL_ttf returned.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= into.height) continue;
        // Steps by pitch rather than width * 4, as SDL may pad surface rows.
        const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * static_cast<size_t>(rgba->pitch);
        for (int col = 0; col < rgba->w; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= into.width) continue;
            uint8_t* dst = into.At(tx, ty);
            dst[0] = dst[1] = dst[2] = 255;
            // Boxes of neighbouring lines can overlap. Plain copying would let the transparent
            // pixels of a later line erase the glyphs of an earlier one.
            dst[3] = std::max(dst[3], src[col * 4 + 3]);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

}  // namespace

std::vector<std::string> TextRenderer::Lines(std::string_view text, const TextStyle& style) {
    std::vector<std::string> lines;
    // Wrapping measures with the plain font, so the outline does not count towards wrapWidth.
    TTF_Font* font = fonts_->Get(PixelSize(style), style.bold, 0);
    size_t start = 0;
    // The `<=` lets a final empty paragraph through: "a\n" gives "a" and "", and empty text gives
    // one empty line. The result therefore has at least one line, which the `lines.size() - 1` in
    // Measure and Render depends on.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view paragraph = text.substr(start, end - start);
        start = end + 1;
        if (style.wrapWidth <= 0 || !font) {
            lines.emplace_back(paragraph);
            continue;
        }
        // Greedy word wrap: a word that alone is too wide keeps a line of its own.
        std::string line;
        size_t i = 0;
        while (i <= paragraph.size()) {
            size_t space = paragraph.find(' ', i);
            if (space == std::string_view::npos) space = paragraph.size();
            std::string_view word = paragraph.substr(i, space - i);
            i = space + 1;
            std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            if (!line.empty() && static_cast<float>(LineWidth(font, candidate)) > style.wrapWidth) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = std::move(candidate);
            }
        }
        lines.push_back(line);
    }
    return lines;
}

Vector2 TextRenderer::Measure(std::string_view text, const TextStyle& style) {
    int size = PixelSize(style);
    int outline = OutlineSize(style);
    TTF_Font* font = fonts_->Get(size, style.bold, 0);
    std::vector<std::string> lines = Lines(text, style);
    if (!font) {
        // Without a font, a rough box keeps layouts usable.
        size_t longest = 0;
        for (const auto& l : lines) longest = std::max(longest, l.size());
        // Counts bytes, not glyphs: 10 bytes on one line at size 20 without an outline give 110 x
        // 24.
        return {static_cast<float>(longest) * 0.55f * static_cast<float>(size) + 2.f * static_cast<float>(outline),
                static_cast<float>(lines.size()) * 1.2f * static_cast<float>(size) + 2.f * static_cast<float>(outline)};
    }
    int width = 0;
    for (const auto& l : lines) width = std::max(width, LineWidth(font, l));
    int height = static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font);
    return {static_cast<float>(width + 2 * outline), static_cast<float>(height + 2 * outline)};
}

bool TextRenderer::Render(std::string_view text, const TextStyle& style, RgbaImage& fill, RgbaImage* outlineImage) {
    int size = PixelSize(style);
    int outline = OutlineSize(style);
    TTF_Font* font = fonts_->Get(size, style.bold, 0);
    if (!font || text.empty()) return false;
    // Null when the style has no outline, the caller wants none or the font fails to open; the
    // fill is still rendered then.
    TTF_Font* outlineFont = outline > 0 && outlineImage ? fonts_->Get(size, style.bold, outline) : nullptr;

    std::vector<std::string> lines = Lines(text, style);
    std::vector<int> widths;
    int width = 0;
    for (const auto& l : lines) {
        widths.push_back(LineWidth(font, l));
        width = std::max(width, widths.back());
    }
    // Text made of nothing but line breaks has no width and leaves both images untouched.
    if (width == 0) return false;
    int height = static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font);
    // The box includes the outline's margin even if no outline image was requested, which keeps it
    // equal to what Measure returns.
    fill = RgbaImage(width + 2 * outline, height + 2 * outline);
    if (outlineFont) *outlineImage = RgbaImage(fill.width, fill.height);

    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        int x = 0;
        // In a box 100 wide, a line of 60 starts at 20 when centred and at 40 when right-aligned.
        if (style.align == TextStyle::Align::Center) x = (width - widths[i]) / 2;
        if (style.align == TextStyle::Align::Right) x = width - widths[i];
        int y = static_cast<int>(i) * TTF_FontLineSkip(font);
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, lines[i].c_str(), white)) {
            Stamp(s, fill, x + outline, y + outline);
            SDL_FreeSurface(s);
        } else {
            Log::Warn("Cannot render text \"{}\": {}", lines[i], TTF_GetError());
        }
        // An outlined glyph is drawn grown by the outline on every side, so
        // its surface starts one outline up and left of the plain one.
        if (outlineFont) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(outlineFont, lines[i].c_str(), white)) {
                Stamp(s, *outlineImage, x, y);
                SDL_FreeSurface(s);
            }
        }
    }
    return true;
}

// Opens the font at one fixed size, which then stays among the open ones; without a font the
// answer is false.
bool TextRenderer::HasGlyph(char32_t codePoint, bool bold) {
    TTF_Font* font = fonts_->Get(32, bold, 0);
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(codePoint)) != 0;
}

}  // namespace kav
