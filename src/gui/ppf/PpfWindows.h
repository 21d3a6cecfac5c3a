#pragma once
// The PPF windows: frmppf applies a patch to a stock map, removes it again
// and re-creates it with undo data; frmMakePPF makes a patch from a modified
// map and the stock map's backup copy.
#include "gui/common/ButtonPlus.h"
#include "gui/ppf/PatchFactsView.h"

#include <QWidget>

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace ozo {

class Platform;

class frmppf : public QWidget {
    Q_OBJECT
public:
    explicit frmppf(Platform& platform, QWidget* owner = nullptr);

    // The load step: the patches of the PPF folder in the list.
    void Form_Load();

protected:
    // The list shows the folder as it is whenever the window becomes active.
    void changeEvent(QEvent* event) override;

private:
    QLabel* Label1;
    QLineEdit* Text1;
    ButtonPlus* Command6;
    QLabel* Label2;
    QComboBox* Combo2;
    ButtonPlus* Command1;
    ButtonPlus* Command3;
    ButtonPlus* ButtonPlus2;
    ButtonPlus* Command2;
    QLabel* Label3;
    QListWidget* File1;
    // The facts area under the window's controls: the chosen patch's facts
    // and how it stands against the chosen map.
    QLabel* Label4;
    QLabel* Label5;
    QPlainTextEdit* Text2;
    PatchFactsView* m_facts;

    void File1_Click();
    void Command6_Click();
    void Command1_Click();
    void Command3_Click();
    void ButtonPlus2_Click();
    void Command2_Click();

    Platform& m_platform;
    std::string m_listFolder;
};

class frmMakePPF : public QWidget {
    Q_OBJECT
public:
    explicit frmMakePPF(Platform& platform, QWidget* owner = nullptr);

    // The load step: the maps folder's files in the list.
    void Form_Load();

protected:
    // The list shows the folder as it is whenever the window becomes active.
    void changeEvent(QEvent* event) override;

private:
    QLabel* Label2;
    QListWidget* File1;
    QLabel* Label1;
    QLineEdit* Text1;
    ButtonPlus* ButtonPlus1;
    QLabel* Label4;
    QComboBox* Combo2;
    QLabel* Label3;
    QLineEdit* Text2;
    ButtonPlus* ButtonPlus2;
    ButtonPlus* Command2;
    // The facts of the patch just made.
    QLabel* Label5;
    QPlainTextEdit* Text3;
    PatchFactsView* m_facts;

    void File1_Click();
    void ButtonPlus1_Click();
    void ButtonPlus2_Click();
    void Command2_Click();

    Platform& m_platform;
    std::string m_listFolder;
};

} // namespace ozo
