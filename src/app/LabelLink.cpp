// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LabelLink.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <QTextDocument>

namespace {
constexpr const char* kLinkProperty = "wyrmholdLabelLink";

QString plainText(const QLabel* label)
{
    if (label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text()))
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// A label made a link: read as a link named by its text, with one action that follows it.
class LinkAccessible : public QAccessibleWidget
{
public:
    explicit LinkAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            if (const auto* label = qobject_cast<const QLabel*>(widget()))
                return plainText(label);
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& name) override
    {
        if (name != pressAction())
            return;
        // Follow the link after the screen reader's call has returned: the guide
        // may open a print dialog or take long, and the call must not wait for it.
        if (auto* link = widget()->findChild<LabelLink*>(QString(), Qt::FindDirectChildrenOnly))
            QMetaObject::invokeMethod(link, &LabelLink::activated, Qt::QueuedConnection);
    }
};

QAccessibleInterface* linkFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && widget->property(kLinkProperty).toBool())
        return new LinkAccessible(widget);
    return nullptr;
}
} // namespace

LabelLink::LabelLink(QLabel* label) : QObject(label)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(linkFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    label->setProperty(kLinkProperty, true);
    // The label may already have been read as plain text (a caption change is
    // announced); drop that reading so the next one comes from the link factory.
    if (QAccessibleInterface* before = QAccessible::queryAccessibleInterface(label);
        before && before->role() != QAccessible::Link)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(before));
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
}

bool LabelLink::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* label = static_cast<QWidget*>(watched);
        if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())) {
            emit activated();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
