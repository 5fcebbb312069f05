#pragma once

#include "platform/FixedDialog.h"

#include <QStringList>

class QTableWidget;

// "전자지도 시범", the map replay, as far as it stands: it runs the records
// window's last query (the program's HandOverQuery) and lists, in the
// query's order, each record's person, place, tour time, card code and
// reader attribute.
class FrmDtys : public platform::FixedDialog {
    Q_OBJECT
public:
    explicit FrmDtys(QWidget* parent = nullptr);

    // The rows listed, each as its five fields.
    QList<QStringList> rows() const;

private:
    QTableWidget* m_list = nullptr;
};
