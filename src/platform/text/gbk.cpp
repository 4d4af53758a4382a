#include "platform/text/gbk.h"

#include <iconv.h>

#include <cerrno>

namespace platform {
namespace {

// Converts with iconv. strict: stop at the first bad sequence and fail;
// otherwise replace each bad or unconvertible input character with '?'.
bool Convert(const char* to, const char* from, std::string_view in, std::string& out, bool strict, bool fromUtf8) {
  out.clear();
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string buffer(in.size() * 2 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  bool ok = true;
  while (srcLeft > 0) {
    char* dst = buffer.data();
    size_t dstLeft = buffer.size();
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer.data(), buffer.size() - dstLeft);
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ (invalid or unconvertible) or EINVAL (truncated sequence at the end).
    if (strict) {
      ok = false;
      break;
    }
    out.push_back('?');
    // Skip one whole source character.
    size_t skip = 1;
    unsigned char lead = static_cast<unsigned char>(*src);
    if (fromUtf8) {
      if (lead >= 0xF0)
        skip = 4;
      else if (lead >= 0xE0)
        skip = 3;
      else if (lead >= 0xC0)
        skip = 2;
    } else if (lead >= 0x81 && srcLeft >= 2) {
      skip = 2;
    }
    if (skip > srcLeft) skip = srcLeft;
    src += skip;
    srcLeft -= skip;
  }
  iconv_close(cd);
  if (!ok) out.clear();
  return ok;
}

}  // namespace

bool Utf8ToGbk(std::string_view utf8, std::string& gbk) { return Convert("GBK", "UTF-8", utf8, gbk, true, true); }

bool GbkToUtf8(std::string_view gbk, std::string& utf8) { return Convert("UTF-8", "GBK", gbk, utf8, true, false); }

std::string ToGbk(std::string_view utf8) {
  std::string out;
  Convert("GBK", "UTF-8", utf8, out, false, true);
  return out;
}

std::string FromGbk(std::string_view gbk) {
  std::string out;
  Convert("UTF-8", "GBK", gbk, out, false, false);
  return out;
}

std::size_t GbkLength(std::string_view utf8) {
  // ASCII is one byte in both, and so is "€" (0x80); everything else that GBK
  // holds is two bytes.
  constexpr std::string_view kEuro = "\xE2\x82\xAC";
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      n += 1;
      i += 1;
    } else if (utf8.substr(i, kEuro.size()) == kEuro) {
      n += 1;
      i += kEuro.size();
    } else {
      n += 2;
      i += c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    }
  }
  return n;
}

}  // namespace platform
