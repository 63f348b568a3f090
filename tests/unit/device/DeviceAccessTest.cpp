#include "device/DeviceAccess.h"
#include "device/PropertyNames.h"
#include "platform/ScriptedMessageBox.h"
#include "platform/posix/PostedMessage.h"
#include "support/ScriptedHooks.h"

#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <thread>

namespace
{

using namespace std::chrono_literals;
using platform::MessageBoxButtons;
using platform::MessageBoxIcon;
using platform::MessageBoxRequest;

const std::string kFakeLibrary = SORVANTINE_FAKE_DJAPI_DIR "/FakeDJAPI.dll";
const std::string kFakeLibraryNoSet = SORVANTINE_FAKE_DJAPI_DIR "/FakeDJAPINoSet.dll";
constexpr const char* kOtherModelName = "Velmaran Mixdeck Ardo Pro";

// The fake library's own set-up exports, reached through a second load of the same file.
class CFakeLibrary
{
public:
    CFakeLibrary() : m_pLibrary(platform::LoadDynamicLibrary(kFakeLibrary))
    {
        if (!m_pLibrary)
            throw std::runtime_error("fake DJ library not found");
        Bind(Reset, "fake_Reset");
        Bind(SetVersion, "fake_SetVersion");
        Bind(AddDevice, "fake_AddDevice");
        Bind(SetPresent, "fake_SetPresent");
        Bind(ReleaseCalls, "fake_ReleaseCalls");
        Bind(LastOpened, "fake_LastOpened");
        Bind(OpenHandles, "fake_OpenHandles");
    }

    void (*Reset)() = nullptr;
    void (*SetVersion)(std::uint32_t) = nullptr;
    void (*AddDevice)(const char*, const char*, const char*, int) = nullptr;
    void (*SetPresent)(int, int) = nullptr;
    int (*ReleaseCalls)() = nullptr;
    int (*LastOpened)() = nullptr;
    int (*OpenHandles)() = nullptr;

private:
    template <typename F> void Bind(F& pf, const char* pszName)
    {
        pf = reinterpret_cast<F>(m_pLibrary->FindExport(pszName));
        if (pf == nullptr)
            throw std::runtime_error(pszName);
    }

    std::unique_ptr<platform::IDynamicLibrary> m_pLibrary;
};

// A user-interface thread that never runs what is posted until the test says so.
class CHeldUiThread final : public platform::IUiThread
{
public:
    void Post(std::function<void()> call) override
    {
        std::lock_guard lock(m_mutex);
        m_aCalls.push_back(std::move(call));
    }
    std::size_t Count()
    {
        std::lock_guard lock(m_mutex);
        return m_aCalls.size();
    }
    void RunAll()
    {
        std::vector<std::function<void()>> aCalls;
        {
            std::lock_guard lock(m_mutex);
            aCalls.swap(m_aCalls);
        }
        for (auto& call : aCalls)
            call();
    }

private:
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_aCalls;
};

std::uint32_t EventW(std::uint16_t nId, std::uint16_t nInstance = 0)
{
    return nId | (static_cast<std::uint32_t>(nInstance) << 16);
}

std::uint32_t EventL(std::uint16_t nState)
{
    return static_cast<std::uint32_t>(nState) << 16;
}

class DeviceAccessTest : public test_support::CScriptedBoxes, public testing::Test
{
protected:
    DeviceAccessTest()
    {
        m_fake.Reset();
        // Every box is checked through Shown(); none needs an answer but OK.
        m_pBoxes->SetUnscriptedHandler([](const MessageBoxRequest&)
                                       { return platform::MessageBoxResult::Ok; });
    }

    std::unique_ptr<CDeviceAccess> MakeAccess(platform::IUiThread& ui,
                                              const std::string& strLibrary = kFakeLibrary)
    {
        auto pAccess = std::make_unique<CDeviceAccess>(m_state, ui, strLibrary);
        pAccess->SetEndDialogHandler([this](int nCode) { m_nEndCode = nCode; });
        return pAccess;
    }

    // Binds a fresh access over the pumped user-interface thread.
    CDeviceAccess& Bound()
    {
        m_pAccess = MakeAccess(m_ui);
        EXPECT_TRUE(m_pAccess->BindDJApi());
        return *m_pAccess;
    }

    void AddArdo(const char* pszLink, bool bFailOpen = false)
    {
        m_fake.AddDevice((std::string("Ardo ") + pszLink).c_str(), kArdoModelName, pszLink, bFailOpen);
    }
    void AddBelvik(const char* pszLink, bool bFailOpen = false)
    {
        m_fake.AddDevice((std::string("Belvik ") + pszLink).c_str(), kBelvikModelName, pszLink, bFailOpen);
    }

    std::vector<MessageBoxRequest> TakeBoxes() { return m_pBoxes->TakeShown(); }

    CFakeLibrary m_fake;
    CMapState m_state;
    platform::CPumpedUiThread m_ui;
    std::optional<int> m_nEndCode;
    std::unique_ptr<CDeviceAccess> m_pAccess;
};

const MessageBoxRequest kCannotAccess{"Cannot access the device.", "Velmaran Sorvantine",
                                      MessageBoxButtons::Ok, MessageBoxIcon::Error, 0};

TEST_F(DeviceAccessTest, BindingFailuresShowTheirReasonAndEndTheWindow)
{
    const struct
    {
        std::string strLibrary;
        std::uint32_t nLibraryVersion;
        std::string strText;
        std::string strCaption;
    } cases[] = {
        {SORVANTINE_FAKE_DJAPI_DIR "/Missing.dll", kRequiredDJApiVersion,
         "You need to install the proper Velmaran DJ Drivers associated with your product.\n"
         "Please visit the Velmaran web sites to download the latest drivers.",
         "Sorvantine"},
        {kFakeLibraryNoSet, kRequiredDJApiVersion,
         "GetProcAddress(m_hDJApiDll, \"cdecl_SetPropertyValue\") return NULL.", "Sorvantine"},
        {kFakeLibrary, kRequiredDJApiVersion - 1,
         "CQDJInterface::CreateInterface() return NULL pointer.\n"
         "Please make sure that the QDJAPI.dll is v2.0.16.2 or higher.",
         "Velmaran Sorvantine"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.strText);
        m_fake.SetVersion(c.nLibraryVersion);
        m_nEndCode.reset();
        auto pAccess = MakeAccess(m_ui, c.strLibrary);
        EXPECT_FALSE(pAccess->BindDJApi());
        EXPECT_EQ(m_nEndCode, -1);
        EXPECT_EQ(TakeBoxes(),
                  (std::vector<MessageBoxRequest>{
                      {c.strText, c.strCaption, MessageBoxButtons::Ok, MessageBoxIcon::Error, 0}}));
        EXPECT_EQ(pAccess->Api(), 0u);
    }
}

TEST_F(DeviceAccessTest, ShutdownStopsTheThreadAndReleasesUntilZero)
{
    CDeviceAccess& access = Bound();
    EXPECT_NE(access.Api(), 0u);
    const DJWindowHandle hWnd = access.WindowHandle();
    ASSERT_NE(hWnd, 0u);
    EXPECT_TRUE(access.IsNotificationThreadRunning());

    access.Shutdown();
    EXPECT_EQ(m_fake.ReleaseCalls(), 2);
    EXPECT_EQ(access.Api(), 0u);
    EXPECT_EQ(access.WindowHandle(), 0u);
    EXPECT_FALSE(access.IsNotificationThreadRunning());
    EXPECT_FALSE(platform::posix::PostToNotificationWindow(hWnd, WM_DEVICE_EVENT, 1, 2));
    access.Shutdown();
    EXPECT_EQ(m_fake.ReleaseCalls(), 2);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_FALSE(m_nEndCode);
}

TEST_F(DeviceAccessTest, WithBothModelsTheLastDeviceOfThePreferenceThatOpenedIsTaken)
{
    const struct
    {
        bool bArdoFirst;
        int nPreference;
        int nExpectedIndex;
    } cases[] = {
        {true, 0, 1},   // preference 0 still ends on a Belvik enumerated later
        {false, 0, 1},  //
        {true, 1, 1},   //
        {false, 1, 0},  // an Ardo never replaces a Belvik unless preference is 0
        {false, -1, 0}, //
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bArdoFirst << " " << c.nPreference);
        m_fake.Reset();
        if (c.bArdoFirst)
            AddArdo("/a"), AddBelvik("/b");
        else
            AddBelvik("/b"), AddArdo("/a");
        m_state = CMapState();
        CDeviceAccess& access = Bound();
        const DeviceList list = access.EnumerateDevices(true, c.nPreference);
        EXPECT_EQ(list.nFound, 2);
        const DeviceChoice choice = ChooseAfterEnumeration(list, {}, false);
        EXPECT_EQ(choice.nDeviceIndex, c.nExpectedIndex);
        EXPECT_EQ(m_fake.LastOpened(), c.nExpectedIndex);
        EXPECT_EQ(m_fake.OpenHandles(), 1);
        EXPECT_EQ(choice.nModel, -1); // taken by the caller when several devices were found
        EXPECT_TRUE(TakeBoxes().empty());
    }
}

TEST_F(DeviceAccessTest, DeviceThatCannotBeOpenedCountsButIsNotListed)
{
    AddArdo("/a");
    AddBelvik("/f", true);
    m_fake.AddDevice("Other", kOtherModelName, "/o", false);
    AddBelvik("/b");
    CDeviceAccess& access = Bound();

    const DeviceList list = access.EnumerateDevices(false, -1);
    EXPECT_EQ(list.nFound, 3);
    EXPECT_EQ(list.Labels(), (std::vector<std::string>{"Ardo /a", "Belvik /b"}));
    ASSERT_EQ(list.aLines.size(), 2u);
    EXPECT_EQ(list.aLines[0].strName, kArdoModelName);
    EXPECT_EQ(list.aLines[1].strName, kBelvikModelName);
    // The second line is the fourth device: lines and enumeration indices differ.
    EXPECT_EQ(list.IndexOfLine(0), 0);
    EXPECT_EQ(list.IndexOfLine(1), 3);
    EXPECT_EQ(list.IndexOfLine(2), -1);
    EXPECT_EQ(TakeBoxes(), std::vector{kCannotAccess});
}

TEST_F(DeviceAccessTest, SingleCompatibleDeviceIsTakenWithItsModel)
{
    for (const bool bStoreInSelected : {false, true})
    {
        SCOPED_TRACE(bStoreInSelected);
        m_fake.Reset();
        m_fake.AddDevice("Other", kOtherModelName, "/o", false);
        AddArdo("/a");
        m_state = CMapState();
        m_state.m_nModel = 1;
        CDeviceAccess& access = Bound();
        const DeviceList list = access.EnumerateDevices(false, -1);
        EXPECT_EQ(list.nFound, 1);
        const DeviceChoice choice = ChooseAfterEnumeration(list, {-1, 1, -1, -1}, bStoreInSelected);
        EXPECT_EQ(bStoreInSelected ? choice.nSelected : choice.nDeviceIndex, 1);
        EXPECT_EQ(bStoreInSelected ? choice.nDeviceIndex : choice.nSelected, -1);
        EXPECT_EQ(choice.nModel, 0);
        EXPECT_EQ(choice.nPrevModel, 1);
    }
}

TEST_F(DeviceAccessTest, NoDeviceAtAllClearsTheDeviceInUse)
{
    CDeviceAccess& access = Bound();
    const DeviceList list = access.EnumerateDevices(false, -1);
    EXPECT_EQ(list.nFound, 0);
    EXPECT_EQ(ChooseAfterEnumeration(list, {3, 0, -1, -1}, false).nDeviceIndex, -1);
    EXPECT_EQ(access.FindCurrentDevice(), -2);
}

TEST_F(DeviceAccessTest, RemoveEvents)
{
    const MessageBoxRequest kRemoved{"The device you were using has been removed.", "Sorvantine"};
    const MessageBoxRequest kNone{"There is no device present.", "Sorvantine"};
    const struct
    {
        const char* pszCase;
        int nInUse;                // device opened and read, -1 for none
        std::vector<int> aRemoved; // devices unplugged before the event
        std::optional<MessageBoxRequest> box;
        int nIndexAfter; // the device in use's enumeration index afterwards
    } cases[] = {
        {"device in use", 1, {1}, kRemoved, 1},
        // The device in use moves up in the enumeration and is followed there.
        {"another device", 1, {0}, std::nullopt, 0},
        {"nothing opened", -1, {0}, kRemoved, -1},
        {"last device", 0, {0, 1}, kNone, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        m_fake.Reset();
        AddArdo("/a");
        AddBelvik("/b");
        m_state = CMapState();
        CDeviceAccess& access = Bound();
        if (c.nInUse >= 0)
        {
            ASSERT_TRUE(access.OpenDevice(c.nInUse));
            access.DeviceInUse().Keep({c.nInUse, 2}, access.ReadSymbolicLink());
        }
        access.DeviceInUse().SetAttached(true);
        for (const int n : c.aRemoved)
            m_fake.SetPresent(n, false);

        access.OnDeviceEvent(EventW(kPropertyDeviceRemove), 0);
        EXPECT_EQ(TakeBoxes(), c.box ? std::vector{*c.box} : std::vector<MessageBoxRequest>{});
        EXPECT_EQ(access.DeviceInUse().IsAttached(), !c.box.has_value());
        EXPECT_EQ(access.DeviceInUse().DeviceIndex(), c.nIndexAfter);
    }
}

TEST_F(DeviceAccessTest, ReattachIsShownOnceThenIgnored)
{
    AddArdo("/a");
    AddBelvik("/b");
    CDeviceAccess& access = Bound();
    ASSERT_TRUE(access.OpenDevice(1));
    access.DeviceInUse().Keep({1, 2}, access.ReadSymbolicLink());
    EXPECT_EQ(access.DeviceInUse().Link(), "/b");
    access.DeviceInUse().SetAttached(true);

    m_fake.SetPresent(0, false);
    m_fake.SetPresent(1, false);
    access.OnDeviceEvent(EventW(kPropertyDeviceRemove), 0);
    ASSERT_FALSE(access.DeviceInUse().IsAttached());
    TakeBoxes();

    // Another device returning is not the device in use.
    m_fake.SetPresent(0, true);
    access.OnDeviceEvent(EventW(kPropertyDeviceAttach), 0);
    EXPECT_FALSE(access.DeviceInUse().IsAttached());
    m_fake.SetPresent(1, true);
    access.OnDeviceEvent(EventW(kPropertyDeviceAttach), 0);
    access.OnDeviceEvent(EventW(kPropertyDeviceAttach), 0);
    EXPECT_EQ(TakeBoxes(), (std::vector<MessageBoxRequest>{{"The current device was attached", ""}}));
    EXPECT_TRUE(access.DeviceInUse().IsAttached());
    EXPECT_EQ(access.DeviceInUse().DeviceIndex(), 1);
}

// Records the live events handed on, and on which thread they ran.
struct LiveEvents
{
    std::vector<DeviceEvent> aEvents;
    std::vector<std::thread::id> aThreads;
};

TEST_F(DeviceAccessTest, LiveEventsReachTheUiThreadOnlyWhileAMapIsOpen)
{
    CDeviceAccess& access = Bound();
    LiveEvents live;
    access.SetLiveEventHandler([&](std::uint32_t w, std::uint32_t l) { live.aEvents.push_back({w, l}); });
    const DJWindowHandle hWnd = access.WindowHandle();
    const std::uint16_t kPlayPause = *FindPropertyId("PLAY_PAUSE");

    ASSERT_TRUE(
        platform::posix::PostToNotificationWindow(hWnd, WM_DEVICE_EVENT, EventW(kPlayPause, 1), EventL(127)));
    ASSERT_TRUE(m_ui.PumpUntil([&] { return access.Stats().nDelivered == 1; }, 2s));
    EXPECT_TRUE(live.aEvents.empty());

    m_state.m_bMapOpen = true;
    ASSERT_TRUE(
        platform::posix::PostToNotificationWindow(hWnd, WM_DEVICE_EVENT, EventW(kPropertyOnAir), EventL(1)));
    ASSERT_TRUE(platform::posix::PostToNotificationWindow(hWnd, 0x401, 5, 6)); // not a device event
    ASSERT_TRUE(
        platform::posix::PostToNotificationWindow(hWnd, WM_DEVICE_EVENT, EventW(kPlayPause, 1), EventL(0)));
    ASSERT_TRUE(m_ui.PumpUntil([&] { return access.Stats().nDelivered == 3; }, 2s));
    EXPECT_EQ(live.aEvents, (std::vector<DeviceEvent>{{EventW(kPlayPause, 1), EventL(0)}}));
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(DeviceAccessTest, EventsArrivingDuringADeliveryAreMerged)
{
    CDeviceAccess& access = Bound();
    m_state.m_bMapOpen = true;
    const DJWindowHandle hWnd = access.WindowHandle();
    const DeviceEvent x1{EventW(533), EventL(1)}, x2{EventW(533), EventL(2)}, x3{EventW(533), EventL(3)};
    const DeviceEvent y1{EventW(525, 1), EventL(127)};
    auto post = [hWnd](const DeviceEvent& e)
    { ASSERT_TRUE(platform::posix::PostToNotificationWindow(hWnd, WM_DEVICE_EVENT, e.wParam, e.lParam)); };

    // The notification thread waits while a handler runs, so what the handler posts is all
    // waiting in the window when the thread next reads it.
    LiveEvents live;
    access.SetLiveEventHandler(
        [&](std::uint32_t w, std::uint32_t l)
        {
            const DeviceEvent event{w, l};
            live.aEvents.push_back(event);
            live.aThreads.push_back(std::this_thread::get_id());
            if (live.aEvents.size() == 1)
                post(x2), post(x3), post(y1);
            else if (live.aEvents.size() == 3)
                post(y1); // equal to the event being delivered: queued again
        });
    post(x1);
    ASSERT_TRUE(m_ui.PumpUntil([&] { return live.aEvents.size() == 4; }, 2s));
    m_ui.WaitAndPump(20ms);

    EXPECT_EQ(live.aEvents, (std::vector{x1, x3, y1, y1}));
    EXPECT_EQ(live.aThreads, std::vector<std::thread::id>(4, std::this_thread::get_id()));
    const NotificationStats stats = access.Stats();
    EXPECT_EQ(stats.nReceived, 5u);
    EXPECT_EQ(stats.nMerged, 1u);
    EXPECT_EQ(stats.nDelivered, 4u);
    EXPECT_EQ(stats.nLongestPending, 2u);
}

TEST_F(DeviceAccessTest, ClosingWhileADeliveryWaitsForTheUiThreadNeverDeadlocks)
{
    CHeldUiThread held;
    auto pAccess = MakeAccess(held);
    ASSERT_TRUE(pAccess->BindDJApi());
    m_state.m_bMapOpen = true;
    bool bHandled = false;
    pAccess->SetLiveEventHandler([&](std::uint32_t, std::uint32_t) { bHandled = true; });
    ASSERT_TRUE(platform::posix::PostToNotificationWindow(pAccess->WindowHandle(), WM_DEVICE_EVENT, 533, 0));
    for (int i = 0; i < 200 && held.Count() == 0; ++i)
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(held.Count(), 1u);

    const auto start = std::chrono::steady_clock::now();
    pAccess.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    // The hand-off still queued on the user-interface thread runs after the object is gone.
    held.RunAll();
    EXPECT_FALSE(bHandled);
    EXPECT_EQ(m_fake.ReleaseCalls(), 2);
}

TEST_F(DeviceAccessTest, ClosingFromInsideADeliveryNeverDeadlocks)
{
    CDeviceAccess& access = Bound();
    m_state.m_bMapOpen = true;
    bool bShutDown = false;
    access.SetLiveEventHandler(
        [&](std::uint32_t, std::uint32_t)
        {
            access.Shutdown();
            bShutDown = true;
        });
    ASSERT_TRUE(platform::posix::PostToNotificationWindow(access.WindowHandle(), WM_DEVICE_EVENT, 533, 0));
    ASSERT_TRUE(m_ui.PumpUntil([&] { return bShutDown; }, 2s));
    EXPECT_FALSE(access.IsNotificationThreadRunning());
    EXPECT_EQ(m_fake.ReleaseCalls(), 2);
}

} // namespace
