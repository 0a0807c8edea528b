#include "ui/PageControl.h"

#include <QKeyEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <vector>

#include "ui/Guard.h"

namespace ui {

namespace {

// Qt sizes a page stack by its largest page, which lays out every page,
// hidden ones too, before the first one is shown. Sized by the active page,
// the stack is asked again when another page shows (its layout request).
class PageStack : public QStackedWidget {
public:
    using QStackedWidget::QStackedWidget;

    QSize sizeHint() const override
    {
        const QWidget *page = byActivePage ? currentWidget() : nullptr;
        return page ? framed(page->sizeHint()) : QStackedWidget::sizeHint();
    }
    QSize minimumSizeHint() const override
    {
        const QWidget *page = byActivePage ? currentWidget() : nullptr;
        return page ? framed(page->minimumSizeHint().expandedTo(page->minimumSize()))
                    : QStackedWidget::minimumSizeHint();
    }

    bool byActivePage = false;

private:
    QSize framed(QSize size) const
    {
        const int frame = 2 * frameWidth();
        return size.expandedTo(QSize(0, 0)) + QSize(frame, frame);
    }
};

// Qt lays out every tab of a bar at each insert (it looks for the tab under
// the mouse), and measures every tab again each time (style and caption): a
// bar filled tab by tab measures n² times. While a hidden bar is filled, each
// tab's sizes are measured once; anything that can change them forgets them.
class PageTabs : public QTabBar {
public:
    using QTabBar::QTabBar;

    int addMeasuredOnce(const QString &caption)
    {
        if (isVisible())
            return addTab(caption);
        filling_ = true;
        const int index = addTab(caption);
        filling_ = false;
        return index;
    }
    void forgetSizes() { sizes_.clear(); }

protected:
    QSize tabSizeHint(int index) const override { return measured(index, false); }
    QSize minimumTabSizeHint(int index) const override { return measured(index, true); }
    void changeEvent(QEvent *event) override
    {
        sizes_.clear();
        QTabBar::changeEvent(event);
    }
    void showEvent(QShowEvent *event) override
    {
        sizes_.clear();
        QTabBar::showEvent(event);
    }

private:
    struct Sizes {
        QSize full, minimum;
    };

    QSize measured(int index, bool minimum) const
    {
        // Qt measures a tab's minimum through its size with the caption
        // shortened: that one is not the tab's size.
        if (!filling_ || index < 0 || measuringMinimum_)
            return minimum ? QTabBar::minimumTabSizeHint(index) : QTabBar::tabSizeHint(index);
        if (sizes_.size() <= static_cast<std::size_t>(index))
            sizes_.resize(static_cast<std::size_t>(index) + 1);
        QSize &size = minimum ? sizes_[static_cast<std::size_t>(index)].minimum
                              : sizes_[static_cast<std::size_t>(index)].full;
        if (!size.isValid()) {
            measuringMinimum_ = minimum;
            size = minimum ? QTabBar::minimumTabSizeHint(index) : QTabBar::tabSizeHint(index);
            measuringMinimum_ = false;
        }
        return size;
    }

    bool filling_ = false;
    mutable bool measuringMinimum_ = false;
    mutable std::vector<Sizes> sizes_;
};

} // namespace

void TabSheet::setTabVisible(bool visible)
{
    tabVisible_ = visible;
    if (owner_)
        owner_->updateTab(this);
}

void TabSheet::setCaption(const QString &caption)
{
    caption_ = caption;
    if (owner_)
        owner_->updateTab(this);
}

PageControl::PageControl(QWidget *parent)
    : QWidget(parent), tabs_(new PageTabs(this)), stack_(new PageStack(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs_);
    layout->addWidget(stack_, 1);
    tabs_->setExpanding(false);
    tabs_->setDrawBase(true);
    stack_->setFrameShape(QFrame::StyledPanel);
    connect(tabs_, &QTabBar::currentChanged, this, &PageControl::tabPicked);
}

TabSheet *PageControl::addPage(const QString &name, const QString &caption)
{
    auto *page = new TabSheet(stack_);
    page->setObjectName(name);
    page->caption_ = caption;
    page->owner_ = this;
    inCode_ = true;
    stack_->addWidget(page);
    static_cast<PageTabs *>(tabs_)->addMeasuredOnce(caption);
    inCode_ = false;
    return page;
}

void PageControl::setSizedByActivePage(bool byActivePage)
{
    static_cast<PageStack *>(stack_)->byActivePage = byActivePage;
    stack_->updateGeometry();
}

int PageControl::pageCount() const
{
    return stack_->count();
}

TabSheet *PageControl::page(int index) const
{
    return qobject_cast<TabSheet *>(stack_->widget(index));
}

int PageControl::indexOf(const TabSheet *page) const
{
    return stack_->indexOf(const_cast<TabSheet *>(page));
}

TabSheet *PageControl::activePage() const
{
    return page(stack_->currentIndex());
}

int PageControl::activePageIndex() const
{
    return stack_->currentIndex();
}

void PageControl::setActivePage(TabSheet *page)
{
    setActivePageIndex(indexOf(page));
}

void PageControl::setActivePageIndex(int index)
{
    if (index < 0 || index >= pageCount())
        return;
    if (!page(index)->tabVisible())
        return; // a page without tab cannot be shown
    inCode_ = true;
    tabs_->setCurrentIndex(index);
    showPage(index);
    inCode_ = false;
}

void PageControl::updateTab(TabSheet *page)
{
    const int index = indexOf(page);
    if (index < 0)
        return;
    inCode_ = true;
    static_cast<PageTabs *>(tabs_)->forgetSizes();
    tabs_->setTabText(index, page->caption());
    tabs_->setTabVisible(index, page->tabVisible());
    // Hiding the active page's tab shows the page of the tab Qt moves to.
    if (tabs_->currentIndex() >= 0)
        showPage(tabs_->currentIndex());
    inCode_ = false;
}

void PageControl::keyPressEvent(QKeyEvent *event)
{
    const bool ctrlTab = event->modifiers() & Qt::ControlModifier &&
                         (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab);
    if (!ctrlTab || pageCount() == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int step = (event->key() == Qt::Key_Backtab || event->modifiers() & Qt::ShiftModifier) ? -1 : 1;
    int index = activePageIndex();
    for (int tried = 0; tried < pageCount(); ++tried) {
        index = (index + step + pageCount()) % pageCount();
        if (page(index)->tabVisible())
            break;
    }
    tabs_->setCurrentIndex(index); // as if the user picked the tab
    event->accept();
}

void PageControl::tabPicked(int index)
{
    if (inCode_ || index == stack_->currentIndex())
        return;
    bool allowChange = true;
    guard(this, [&] { emit onChanging(allowChange); });
    if (!allowChange) {
        inCode_ = true;
        tabs_->setCurrentIndex(stack_->currentIndex());
        inCode_ = false;
        return;
    }
    showPage(index);
    guard(this, [&] { emit onChange(); });
}

void PageControl::showPage(int index)
{
    if (index != stack_->currentIndex())
        guard(this, [&] { emit pageAboutToShow(page(index)); });
    stack_->setCurrentIndex(index);
}

} // namespace ui
