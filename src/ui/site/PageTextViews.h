#pragma once

// The text pages of the page views: the selected URL's plain text, headings, response header
// and page source. Each follows the document's notices and shows the field of the site table's
// current row (empty without one).

#include "app/SiteAnalyzer.h"
#include "ui/views/ReadOnlyEditView.h"

#include <QPointer>

namespace zv {

class CKovitaDoc;

class CPageFieldView : public CReadOnlyEditView
{
    Q_OBJECT
public:
    CPageFieldView(zv::CKovitaDoc *document, zv::PageField field, const QString &name,
        QWidget *parent = nullptr);

    // Shows the field of the current row again.
    void Refresh();

private:
    void OnUpdate(QObject *sender);

    QPointer<zv::CKovitaDoc> m_document;
    zv::PageField m_field;
    // For the headings: the page source they were made of.
    QString m_source;
};

class CWebPageTextView : public CPageFieldView
{
    Q_OBJECT
public:
    explicit CWebPageTextView(zv::CKovitaDoc *document, QWidget *parent = nullptr);
};

class CHeadingsView : public CPageFieldView
{
    Q_OBJECT
public:
    explicit CHeadingsView(zv::CKovitaDoc *document, QWidget *parent = nullptr);
};

class CHtmlHeaderView : public CPageFieldView
{
    Q_OBJECT
public:
    explicit CHtmlHeaderView(zv::CKovitaDoc *document, QWidget *parent = nullptr);
};

class CHtmlSourceView : public CPageFieldView
{
    Q_OBJECT
public:
    explicit CHtmlSourceView(zv::CKovitaDoc *document, QWidget *parent = nullptr);
};

} // namespace zv
