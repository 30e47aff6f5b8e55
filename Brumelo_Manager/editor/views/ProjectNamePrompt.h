#pragma once

#include "widgets/dialogs/Sheet.h"

#include <functional>

namespace brumelo {

/// Asks for the name of a new or a stored project.
class ProjectNamePrompt : public Sheet
{
    Q_OBJECT

public:
    /// `commit` gets the trimmed name, which is never empty, after the sheet has closed.
    ProjectNamePrompt(const QString &heading, const QString &name,
                      std::function<void(const QString &)> commit, QWidget *parent);
};

} // namespace brumelo
