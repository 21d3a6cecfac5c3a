#pragma once
// The "Save map" window (Save) and the "Set a map" window (frmSet).
#include "gui/common/ButtonPlus.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ozo {

class Platform;

// Saves a stock map under a new name in the Downloaded Maps folder.
class Save : public QWidget {
    Q_OBJECT
public:
    explicit Save(Platform& platform, QWidget* owner = nullptr);

private:
    QLabel* Label2;
    QComboBox* Combo1;
    QLabel* Label1;
    QLineEdit* Text1;
    ButtonPlus* Command4;
    ButtonPlus* ButtonPlus1;

    void Command4_Click();
    void ButtonPlus1_Click();

    Platform& m_platform;
};

// Puts a map file of the user's choice in place of a stock map.
class frmSet : public QWidget {
    Q_OBJECT
public:
    explicit frmSet(Platform& platform, QWidget* owner = nullptr);

private:
    QLabel* Label1;
    QLineEdit* Text1;
    QLabel* Label2;
    QComboBox* Combo3;
    ButtonPlus* Command3;
    ButtonPlus* Command5;
    ButtonPlus* ButtonPlus1;

    void Command3_Click();
    void Command5_Click();
    void ButtonPlus1_Click();

    Platform& m_platform;
};

} // namespace ozo
