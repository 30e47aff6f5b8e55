#pragma once

#include "widgets/Layout.h"

#include <QLineEdit>

/// Grouped forms:
///
///     form({
///         formSection("Standardwerte", {formRow("Qualität", picker), caption("Gilt für …")}),
///     })
namespace brumelo {

/// A card of rows with a line between each two that are visible, under an optional heading.
QWidget *formSection(const QString &title, const LayoutItems &rows);

/// A title at the left and a control or value at the right. A control that can grow fills the rest.
QWidget *formRow(const QString &title, const LayoutItem &control);

/// Sections in a column that scrolls and does not grow wider than reads well.
QScrollArea *form(const LayoutItems &sections);

/// The large title and the line under it with which a section of the window begins.
QWidget *screenHeader(const QString &title, const QString &subtitle);

QLineEdit *textField(const QString &accessibleName, const QString &text = {},
                     const QString &placeholder = {});

} // namespace brumelo
