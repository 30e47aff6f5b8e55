#include "identify/tagging/MatchSheet.h"

#include "identify/tagging/MatchCard.h"
#include "identify/tagging/SheetParts.h"
#include "widgets/controls/Progress.h"

namespace brumelo {

void MatchSheet::watch(MatchJob &job, const Texts &texts, const std::vector<MatchCard *> &cards)
{
    auto *list = column({});
    for (MatchCard *card : cards) {
        card->refresh();
        append(list, card);
    }
    append(list, stretch());

    auto *progress = new ProgressRow;
    Label *message = messageLine();
    QPushButton *identify = button(texts.identifyTitle, "waveform", [&job] { job.startIdentification(); });
    QPushButton *save = button("Ausgewählte Treffer speichern", "tag", [&job] { job.startWriting(); });
    setContent(column(
                   {
                       sheetHeader(this, {caption(texts.subtitle)}),
                       progress,
                       message,
                       expanding(scrolling(list)),
                       row({expanding(caption(texts.explanation)), space(8), cancelButton("Schließen"),
                            identify, prominent(save)}),
                   },
                   {.spacing = 14}),
               QSize(920, 620));
    setMinimumSize(860, 480);

    const auto refresh = [=, &job] {
        progress->setVisible(job.isBusy());
        progress->setText(job.progressText());
        message->setTextOrHide(job.message());
        identify->setEnabled(!job.isBusy() && job.canIdentify());
        save->setEnabled(!job.isBusy() && job.hasSelection());
    };
    connect(&job, &MatchJob::changed, this, refresh);
    connect(&job, &MatchJob::rowChanged, this, [=](std::size_t index) {
        cards[index]->refresh();
        refresh();
    });
    refresh();
}

} // namespace brumelo
