#pragma once

class QWidget;

namespace brumelo {

class VerdictModel;

/// The rows of the model in a card, each with its verdict at the right.
QWidget *verdictList(VerdictModel *model);

} // namespace brumelo
