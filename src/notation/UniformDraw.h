// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class RandomSource;

namespace Notation {
/// The largest count uniformDraw() splits evenly: the source gives 24 bits.
inline constexpr int kMaxUniformCount = 1 << 24;

/// One whole number 1 ... count (1 <= count <= kMaxUniformCount), each exactly
/// equally likely. A draw of the source is read as a 24-bit whole number k;
/// the largest multiple of `count` below 2^24 is split into `count` equal runs
/// (k / run + 1), and a k above it, in the sliver that cannot be split evenly,
/// is drawn again: no modulo bias. Such a sliver is under 6 % of the draws for
/// up to 1,000,000 faces; a source that kept landing there 64 times running
/// (a chance below 10^-78 for a fair one) gets the highest number.
int uniformDraw(RandomSource& source, int count);
} // namespace Notation
