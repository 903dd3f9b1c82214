#pragma once
// Jpeg: checking the JPEG pictures players upload, without an image library.
//
// Problem accepts a file only when its structure is whole: SOI first, every
// segment's length inside the file, a frame header (SOFn) with a size of
// 1..Png::MAX_SIDE a side before the first scan, at least one scan whose
// entropy-coded data ends at a marker, and EOI last. It does not decode the
// picture. Pure; safe from any thread.

#include <string>
#include <string_view>

namespace kav::server::Jpeg {

/// Whether `file` starts as a JPEG does (FF D8 FF).
bool LooksLikeJpeg(std::string_view file);
/// Why `file` is not an acceptable JPEG; empty when it is.
std::string Problem(std::string_view file);

}  // namespace kav::server::Jpeg
