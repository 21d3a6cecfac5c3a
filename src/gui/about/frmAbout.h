#pragma once
// The About box: the program's title, version and icon, the credits and a
// disclaimer. It is a secondary window: opened modeless, destroyed when
// closed by "OK" or its close box.
#include <QDialog>

class QLabel;
class QPushButton;

namespace ozo {

class EtchedLine;

class frmAbout : public QDialog {
    Q_OBJECT

public:
    explicit frmAbout(QWidget* owner = nullptr);

    // The load step: the caption, the title and the version.
    void Form_Load();

private:
    // The credits, one part to a line.
    static QString creditsText();
    // The disclaimer, one sentence to a line.
    static QString disclaimerText();

    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    EtchedLine* Line1;
    QLabel* Label1;
    QLabel* lblDisclaimer;
    QPushButton* cmdOK;

    void cmdOK_Click();
};

// A separator of two lines, a grey one with a white one under it, that looks
// cut into the window.
class EtchedLine : public QWidget {
    Q_OBJECT

public:
    explicit EtchedLine(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace ozo
