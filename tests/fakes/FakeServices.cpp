/*
 * Gives out browser views that load nothing: each wraps an empty QWidget, and navigate() appends
 * the address to a list on the factory, which its views share.
 */
#include "FakeServices.h"

#include <QWidget>

namespace test {
namespace {

class FakeBrowserView final : public platform::BrowserView
{
public:
    FakeBrowserView(FakeBrowserFactory& factory, QWidget* parent)
        : m_factory(factory)
        , m_widget(new QWidget(parent))
    { }
    // Deleting the widget also removes it from its parent's children.
    ~FakeBrowserView() override { delete m_widget; }
    QWidget* widget() override { return m_widget; }
    void navigate(const QUrl& address) override { m_factory.navigations << address.toString(); }

private:
    FakeBrowserFactory& m_factory;
    QWidget* m_widget;
};

} // namespace

std::unique_ptr<platform::BrowserView> FakeBrowserFactory::createView(QWidget* parent)
{
    ++viewsCreated;
    return std::make_unique<FakeBrowserView>(*this, parent);
}

} // namespace test
