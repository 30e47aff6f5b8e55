#pragma once

#include "editor/project/EditorProject.h"

#include <QWidget>

#include <optional>

namespace brumelo {

/// A whole source, dimmed, with one region highlighted between two trim handles. It changes nothing
/// itself: it tells what the user asks for, in seconds.
class WaveformView : public QWidget
{
    Q_OBJECT

public:
    struct Content
    {
        Peaks peaks;
        double start = 0;
        double end = 0;
        double duration = 1;
        bool isSelected = false;
        bool isCutToolEnabled = false;

        bool operator==(const Content &) const = default;
    };

    WaveformView();

    void setContent(const Content &content);
    void setPlayhead(double playhead);

signals:
    void seekRequested(double time);
    void cutRequested(double time);
    void trimStartRequested(double time);
    void trimEndRequested(double time);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    enum class DragTarget { seek, cut, start, end };

    double xOf(double time) const;
    double timeAt(double x) const;
    DragTarget dragTargetAt(double x) const;
    void dragTo(double x);
    void setHoveredTime(std::optional<double> time);

    /// Empty while the playhead lies outside the region.
    QRectF playheadRect() const;
    void paintPeaks(QPainter &painter, const QRect &exposed) const;
    void paintHandle(QPainter &painter, double time) const;
    void paintCutMark(QPainter &painter, double time) const;

    Content m_content;
    double m_playhead = 0;
    std::optional<DragTarget> m_dragTarget;
    double m_pressX = 0;
    std::optional<double> m_hoveredTime;
};

} // namespace brumelo
