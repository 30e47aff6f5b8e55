#pragma once

#include <QDialog>

class QPushButton;

namespace brumelo {

/// A dialog that blocks only its window and deletes itself when it closes. Make one with `new`, and
/// show it with `present`, never with `exec`.
class Sheet : public QDialog
{
    Q_OBJECT

public:
    Sheet(const QString &title, QWidget *parent);

    /// Opens it on top of whatever sheet its window shows already.
    void present();

    /// While it is not dismissible, Escape and the close button do nothing; `accept` still closes it.
    void setDismissible(bool isDismissible) { m_isDismissible = isDismissible; }
    void reject() override;

protected:
    /// Both add the sheet's margins. With a width, the height follows the content; with a size, the user
    /// can resize the sheet.
    void setContent(QLayout *content, int width);
    void setContent(QLayout *content, QSize size);

    /// A button that does what Escape does.
    QPushButton *cancelButton(const QString &title = "Abbrechen");

    bool event(QEvent *event) override;

private:
    void fitHeight();

    bool m_isDismissible = true;
    bool m_followsContent = false;
};

/// The window of `widget`, or the sheet that lies on top of it.
QWidget *frontmostWindow(QWidget *widget);

} // namespace brumelo
