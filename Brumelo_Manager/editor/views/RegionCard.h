#pragma once

#include "editor/RegionEditor.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace brumelo {

class Label;
class TimeField;
class WaveformView;

/// One region: its title and order, its waveform, and its bounds.
class RegionCard : public QWidget
{
    Q_OBJECT

public:
    RegionCard(RegionEditor &editor, QUuid regionID, QWidget *parent);

    QUuid regionID() const { return m_regionID; }

    /// Shows the present state of its region, which stands at `index`.
    void showRegion(int index);

    /// In the order of the Tab key.
    std::vector<QWidget *> controls() const;

    /// Hides and deletes the card. Safe within a signal of one of its controls.
    void retire();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QLayout *titleRow();
    QWidget *waveform();
    QLayout *trimRow();

    RegionEditor &m_editor;
    QUuid m_regionID;
    int m_index = 0;
    bool m_isSelected = false;

    QLineEdit *m_title = nullptr;
    Label *m_range = nullptr;
    QPushButton *m_upButton = nullptr;
    QPushButton *m_downButton = nullptr;
    QPushButton *m_joinButton = nullptr;
    QPushButton *m_playButton = nullptr;
    WaveformView *m_waveform = nullptr;
    QWidget *m_loadingNote = nullptr;
    Label *m_sourceName = nullptr;
    TimeField *m_start = nullptr;
    TimeField *m_end = nullptr;
    QPushButton *m_resetButton = nullptr;
};

} // namespace brumelo
