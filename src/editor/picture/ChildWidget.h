#pragma once

#include <QPointer>
#include <QWidget>

#include <utility>

// Owns a widget that also has a Qt parent: deletes it when reset or destroyed, unless the parent
// has deleted it already. So the owner and the parent may end in either order.
template <class T> class CChildWidget
{
public:
    CChildWidget() = default;
    explicit CChildWidget(T* pWidget) : m_pWidget(pWidget) {}
    ~CChildWidget() { Reset(); }

    CChildWidget(const CChildWidget&) = delete;
    CChildWidget& operator=(const CChildWidget&) = delete;
    CChildWidget(CChildWidget&& other) noexcept : m_pWidget(std::exchange(other.m_pWidget, nullptr)) {}
    CChildWidget& operator=(CChildWidget&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            m_pWidget = std::exchange(other.m_pWidget, nullptr);
        }
        return *this;
    }

    void Reset()
    {
        delete m_pWidget.data();
        m_pWidget = nullptr;
    }

    T* Get() const { return m_pWidget.data(); }
    T* operator->() const { return m_pWidget.data(); }
    T& operator*() const { return *m_pWidget; }
    explicit operator bool() const { return !m_pWidget.isNull(); }

private:
    QPointer<T> m_pWidget;
};
