#pragma once

#include "appmodel/AppModel.h"

class QWidget;

/// The sections of the settings form. Each follows its models for as long as it lives.
namespace brumelo {

QWidget *audioQualitySection();
QWidget *profileStorageSection(AppModel &app);
QWidget *archiveStorageSection(AppModel &app);
QWidget *recognitionSection();
QWidget *aboutSection();
QWidget *creditsSection();

} // namespace brumelo
