#pragma once

#include "widgets/controls/Label.h"

namespace brumelo {

/// A small grey remark behind an info symbol.
inline SymbolLabel *infoNote(const QString &text = {})
{
    return new SymbolLabel("info.circle", text, TextStyle::caption, Tone::secondary);
}

} // namespace brumelo
