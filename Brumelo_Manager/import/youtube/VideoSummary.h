#pragma once

#include "import/youtube/YouTubeVideo.h"

#include <QWidget>

class QVBoxLayout;

namespace brumelo {

class Label;
class Picker;

/// A video's title and chapters, with the choice between one file and a file for each chapter.
class VideoSummary : public QWidget
{
    Q_OBJECT

public:
    VideoSummary();

    /// Also sets the choice back to one file.
    void setVideo(const YouTubeVideoInfo &video);

    /// Never for a video without usable chapters.
    bool splitByChapters() const;

private:
    Label *m_title;
    Label *m_detail;
    Picker *m_choice;
    QVBoxLayout *m_chapters;
};

/// "3:07" or "1:02:03"; empty for what is no duration.
QString durationText(std::optional<double> seconds);

} // namespace brumelo
