#include "app/onboarding/OnboardingView.h"

#include "app/onboarding/ProfileStep.h"
#include "app/onboarding/WorkspaceStep.h"
#include "base/Text.h"
#include "platform/host/HostWording.h"
#include "widgets/Layout.h"
#include "widgets/controls/Buttons.h"
#include "widgets/dialogs/Prompts.h"

#include <QStackedLayout>

namespace brumelo {

namespace {

using Step = Onboarding::Step;

struct StepHeader
{
    const char *icon;
    const char *subtitle;
    const char *badge;
};

constexpr StepHeader stepHeaders[] = {
    {"sparkles", "Erster Start", "Willkommen"},
    {"sdcard.fill", "Schritt 1 · Karte oder Profil auswählen", "1 / 3"},
    {"sdcard.fill", "Schritt 2 · Lokalen Speicherort festlegen", "2 / 3"},
    {"sdcard.fill", "Schritt 3 · Überblick über die App", "3 / 3"},
};

QWidget *welcomeStep(Onboarding *onboarding)
{
    auto *note = new SymbolLabel(
        "internaldrive",
        "Deine Änderungen bleiben zunächst in einer lokalen Kopie. So kannst du Musik in Ruhe bearbeiten und erst dann auf die SD-Karte synchronisieren.");
    QPushButton *start = prominent(
        button("Einrichtung starten", "arrow.right", [onboarding] { onboarding->goTo(Step::workspace); }));
    start->setMinimumSize(start->sizeHint() + QSize(16, 8));
    return box(column(
        {
            label("Willkommen!", TextStyle::largeTitle),
            paragraph(
                "Richte deine Brumelo-Musikbibliothek ein. Du kannst eine bestehende Karte übernehmen, eine leere Karte vorbereiten oder ohne Karte mit einem lokalen Profil beginnen."),
            panel(column({note}, {.margins = all(14)}), 12)->tinted(Tone::accent),
            stretch(),
            start,
        },
        {.spacing = 16}));
}

QWidget *featureCard(const QString &symbol, const QString &title, const QString &text)
{
    auto *texts = column({label(title, TextStyle::subheadline)->weight(QFont::DemiBold), caption(text)},
                         {.spacing = 3});
    return panel(row({new SymbolView(symbol, Tone::accent, 20), expanding(texts)},
                     {.spacing = 13, .margins = sides(13, 10)}));
}

QWidget *featureTourStep()
{
    return scrolling(column({
        label("Die wichtigsten Funktionen", TextStyle::title3),
        featureCard(
            "arrow.triangle.2.circlepath", "Synchronisieren",
            "Vergleiche die lokale Kopie mit einer Karte, prüfe die Vorschau und übernimm Änderungen erst nach deiner Bestätigung."),
        featureCard(
            "music.note", "Audio importieren",
            hostText(
                "Wähle Audiodateien über den macOS-Dateidialog. Nicht passende Formate werden mit dem eingebetteten FFmpeg in MP3 umgewandelt.")),
        featureCard(
            "play.rectangle", "YouTube importieren",
            "Füge eine Video-URL ein und importiere die Audiospur als MP3, auf Wunsch in einzelne Dateien je Kapitel. Dafür ist eine Internetverbindung erforderlich."),
        featureCard(
            "folder.badge.questionmark", "Dateizugriff",
            hostText(
                "macOS zeigt Dateidialoge, wenn du eine Karte, einen Speicherordner oder Importdateien auswählst.")),
        featureCard(
            "lock.shield", hostText("Festplattenvollzugriff bei Bedarf"),
            hostText(
                "Für geschützte macOS-Systemordner auf manchen SD-Karten kann zusätzlicher Zugriff nötig sein. Wenn macOS einen Zugriff verweigert, erklärt die App, wie du Festplattenvollzugriff freigibst.")),
        stretch(),
    }));
}

} // namespace

OnboardingView::OnboardingView(AppModel &app, QWidget *parent)
    : Sheet("Brumelo Manager einrichten", parent),
      m_onboarding(new Onboarding(app, this)),
      m_icon(new SymbolView("sparkles", Tone::accent, 22)),
      m_subtitle(caption()),
      m_badge(label({}, TextStyle::caption, Tone::secondary)),
      m_steps(new QStackedLayout),
      m_working(new ProgressRow),
      m_back(button("Zurück", "arrow.left", [this] { m_onboarding->goBack(); })),
      m_later(cancelButton("Später")),
      m_create(prominent(
          button("Profil erstellen", "checkmark", [this] { m_onboarding->createProfile().detach(); }))),
      m_finish(prominent(button("Fertig", "checkmark", [this] { accept(); })))
{
    QWidget *steps = box(m_steps);
    m_steps->addWidget(welcomeStep(m_onboarding));
    m_steps->addWidget(new WorkspaceStep(*m_onboarding));
    m_steps->addWidget(new ProfileStep(*m_onboarding));
    m_steps->addWidget(featureTourStep());

    auto *header = row(
        {
            aligned(panel(row({m_icon}, {.margins = all(10)}), 12)->tinted(Tone::accent, 0.1),
                    Qt::AlignVCenter),
            expanding(column({label(windowTitle(), TextStyle::title2), m_subtitle}, {.spacing = 3})),
            m_badge,
        },
        {.spacing = 14});
    setContent(column({header, divider(), expanding(steps), m_working, divider(),
                       row({m_back, stretch(), m_later, m_create, m_finish})},
                      {.spacing = 14}),
               QSize(720, 590));
    setFixedSize(720, 590);

    connect(m_onboarding, &Onboarding::changed, this, &OnboardingView::refresh);
    connect(m_onboarding, &Onboarding::failed, this,
            [this](const QString &message) { showFailure(message).detach(); });
    refresh();
    app.library().refreshVolumes();
}

void OnboardingView::refresh()
{
    const Step step = m_onboarding->step();
    const bool isIdle = !m_onboarding->isWorking();
    const StepHeader &header = stepHeaders[static_cast<int>(step)];
    m_icon->setSymbol(header.icon, Tone::accent);
    m_subtitle->setText(header.subtitle);
    m_badge->setText(header.badge);
    m_steps->setCurrentIndex(static_cast<int>(step));

    m_working->setVisible(!isIdle);
    m_working->setText(m_onboarding->operationText());
    setDismissible(isIdle);
    m_back->setVisible(step != Step::welcome);
    m_back->setEnabled(isIdle);
    m_later->setEnabled(isIdle);
    m_create->setVisible(step == Step::profile);
    m_create->setEnabled(isIdle && !isBlank(m_onboarding->profileName()));
    m_finish->setVisible(step == Step::featureTour);
    // Return presses the step's own button; a sheet has only one default at a time.
    (step == Step::featureTour ? m_finish : m_create)->setDefault(true);
}

Task<> OnboardingView::showFailure(QString message)
{
    Prompt prompt{.title = "Einrichtung fehlgeschlagen", .message = message, .cancelTitle = "OK"};
    if (message.contains("Systemeinstellungen") && hostHasSettingsPane(SettingsPane::loginItems))
        prompt.choices.push_back({.title = "Anmeldeobjekte öffnen"});
    if (co_await ask(this, prompt))
        openSettingsPane(SettingsPane::loginItems);
}

} // namespace brumelo
