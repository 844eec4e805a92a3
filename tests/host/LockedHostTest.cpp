// Each bundle in a VST3 host of our own that, as Ardour does, holds one lock
// (not recursive) around every call into the plug-in and takes the same lock
// when the plug-in calls its component handler. A plug-in that calls back
// from inside one of the host's calls would freeze such a host; here the lock
// notices the second taking on the same thread and the test fails instead.
//
// The host chooses programs, restores a state and hands back the parameter
// values it read, with the plug-in's window attached to the host's run loop
// (which the test drives on its own thread, as a host's GUI thread does) and
// with no window at all.
#include "HostStream.h"
#include "HostUnderTest.h"

#include "model/ParameterTable.h"
#include "plugin/StateChunks.h"
#include "support/DisplayAtoms.h"
#include "support/MessageLoop.h"
#include "ui/editor/KarvexAudioProcessorEditor.h"

#include <gtest/gtest.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// The VST3 interfaces have no virtual destructors: they are released, never deleted.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor")

namespace
{
using namespace Steinberg;
using FUnknownPrivate::iidEqual;

template <typename Interface>
tresult lockedHostHand (Interface* object, void** out)
{
    object->addRef();
    *out = object;
    return kResultOk;
}

/** The host's one lock. A second taking on the thread that holds it is the
    freeze a real host would meet: it is counted and refused rather than
    waited for. A taking on another thread waits, for a long while at most
    (a guard against a freeze between threads, not a timing). */
class LockedHostLock
{
public:
    bool take()
    {
        if (owner.load() == std::this_thread::get_id())
        {
            ++takenAgainOnItsThread;
            return false;
        }

        // Tried again and again rather than with a timed wait: ThreadSanitizer
        // does not see a timed lock taken, and would report its unlock.
        bool free = mutex.try_lock();
        for (int tries = 0; ! free && tries < 30000; ++tries)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
            free = mutex.try_lock();
        }

        if (! free)
        {
            ++neverFree;
            return false;
        }

        owner = std::this_thread::get_id();
        return true;
    }

    void give()
    {
        owner = std::thread::id();
        mutex.unlock();
    }

    std::atomic<int> takenAgainOnItsThread { 0 }, neverFree { 0 };

private:
    std::mutex mutex;
    std::atomic<std::thread::id> owner;
};

class LockedHostScope
{
public:
    explicit LockedHostScope (LockedHostLock& l) : lock (l), taken (l.take()) {}
    ~LockedHostScope()   { if (taken) lock.give(); }

private:
    LockedHostLock& lock;
    const bool taken;
};

/** What the plug-in tells the host, taken under the host's lock. */
class LockedHostHandler final : public Vst::IComponentHandler
{
public:
    explicit LockedHostHandler (LockedHostLock& l) : lock (l) {}

    tresult PLUGIN_API queryInterface (const TUID wanted, void** out) override
    {
        if (iidEqual (wanted, FUnknown::iid) || iidEqual (wanted, Vst::IComponentHandler::iid))
            return lockedHostHand (static_cast<Vst::IComponentHandler*> (this), out);

        *out = nullptr;
        return kNoInterface;
    }

    uint32 PLUGIN_API addRef() override    { return 1; }
    uint32 PLUGIN_API release() override   { return 1; }

    tresult PLUGIN_API beginEdit (Vst::ParamID) override                        { return told (0); }
    tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override     { return told (0); }
    tresult PLUGIN_API endEdit (Vst::ParamID) override                          { return told (0); }
    tresult PLUGIN_API restartComponent (int32 flags) override                  { return told (flags); }

    std::atomic<int> valuesChanged { 0 }, offTheHostThread { 0 };

private:
    tresult told (int32 flags)
    {
        const LockedHostScope scope (lock);

        if (std::this_thread::get_id() != hostThread)
            ++offTheHostThread;

        if ((flags & Vst::kParamValuesChanged) != 0)
            ++valuesChanged;

        return kResultOk;
    }

    LockedHostLock& lock;
    const std::thread::id hostThread = std::this_thread::get_id();
};

/** The host's run loop: the plug-in's file descriptors and timers, served
    on the host's thread when the test runs it. */
class LockedHostFrame final : public IPlugFrame, public Linux::IRunLoop
{
public:
    tresult PLUGIN_API queryInterface (const TUID wanted, void** out) override
    {
        if (iidEqual (wanted, FUnknown::iid) || iidEqual (wanted, IPlugFrame::iid))
            return lockedHostHand (static_cast<IPlugFrame*> (this), out);

        if (iidEqual (wanted, Linux::IRunLoop::iid))
            return lockedHostHand (static_cast<Linux::IRunLoop*> (this), out);

        *out = nullptr;
        return kNoInterface;
    }

    uint32 PLUGIN_API addRef() override    { return 1; }
    uint32 PLUGIN_API release() override   { return 1; }

    tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* newSize) override
    {
        ++resizeRequests;
        return newSize != nullptr ? view->onSize (newSize) : kInvalidArgument;
    }

    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        handlers.push_back ({ handler, fd });
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
    {
        handlers.erase (std::remove_if (handlers.begin(), handlers.end(), [handler] (const auto& h) { return h.handler == handler; }),
                        handlers.end());
        return kResultTrue;
    }

    tresult PLUGIN_API registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval ms) override
    {
        timers[handler] = { ms, std::chrono::steady_clock::now() };
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* handler) override
    {
        timers.erase (handler);
        return kResultTrue;
    }

    bool hasHandlers() const   { return ! handlers.empty(); }

    /** Serves what is ready, waiting up to ms for something to be. */
    void runOnce (int ms)
    {
        std::vector<pollfd> fds;
        for (const auto& h : handlers)
            fds.push_back ({ h.fd, POLLIN, 0 });

        if (::poll (fds.data(), (nfds_t) fds.size(), ms) > 0)
        {
            const auto served = handlers;

            for (size_t i = 0; i < fds.size(); ++i)
                if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
                    for (const auto& h : served)
                        if (h.fd == fds[i].fd && stillRegistered (h))
                            h.handler->onFDIsSet (h.fd);
        }

        const auto now = std::chrono::steady_clock::now();
        const auto dueTimers = timers;

        for (const auto& [handler, timer] : dueTimers)
        {
            if (now - timer.last < std::chrono::milliseconds (timer.interval) || timers.count (handler) == 0)
                continue;

            timers[handler].last = now;
            handler->onTimer();
        }
    }

    std::atomic<int> resizeRequests { 0 };

private:
    struct Handler { Linux::IEventHandler* handler; Linux::FileDescriptor fd; };
    struct Timer { Linux::TimerInterval interval; std::chrono::steady_clock::time_point last; };

    bool stillRegistered (const Handler& h) const
    {
        return std::any_of (handlers.begin(), handlers.end(), [&h] (const auto& x) { return x.handler == h.handler && x.fd == h.fd; });
    }

    std::vector<Handler> handlers;
    std::map<Linux::ITimerHandler*, Timer> timers;
};

class LockedHostApplication final : public Vst::IHostApplication
{
public:
    tresult PLUGIN_API queryInterface (const TUID wanted, void** out) override
    {
        if (iidEqual (wanted, FUnknown::iid) || iidEqual (wanted, Vst::IHostApplication::iid))
            return lockedHostHand (static_cast<Vst::IHostApplication*> (this), out);

        *out = nullptr;
        return kNoInterface;
    }

    uint32 PLUGIN_API addRef() override    { return 1; }
    uint32 PLUGIN_API release() override   { return 1; }

    tresult PLUGIN_API getName (Vst::String128 name) override
    {
        const char16 text[] = u"Locked test host";
        std::copy (std::begin (text), std::end (text), name);
        return kResultOk;
    }

    tresult PLUGIN_API createInstance (TUID, TUID, void** out) override
    {
        *out = nullptr;
        return kResultFalse;
    }
};

/** One parameter's changes within a block, as a host collects them. */
class LockedHostQueue final : public Vst::IParamValueQueue
{
public:
    explicit LockedHostQueue (Vst::ParamID i) : id (i) {}

    tresult PLUGIN_API queryInterface (const TUID wanted, void** out) override
    {
        if (iidEqual (wanted, FUnknown::iid) || iidEqual (wanted, Vst::IParamValueQueue::iid))
            return lockedHostHand (static_cast<Vst::IParamValueQueue*> (this), out);

        *out = nullptr;
        return kNoInterface;
    }

    uint32 PLUGIN_API addRef() override    { return 1; }
    uint32 PLUGIN_API release() override   { return 1; }

    Vst::ParamID PLUGIN_API getParameterId() override   { return id; }
    int32 PLUGIN_API getPointCount() override           { return (int32) points.size(); }

    tresult PLUGIN_API getPoint (int32 index, int32& offset, Vst::ParamValue& value) override
    {
        if (index < 0 || index >= getPointCount())
            return kResultFalse;

        offset = points[(size_t) index].first;
        value = points[(size_t) index].second;
        return kResultOk;
    }

    tresult PLUGIN_API addPoint (int32 offset, Vst::ParamValue value, int32& index) override
    {
        index = (int32) points.size();
        points.push_back ({ offset, value });
        return kResultOk;
    }

    const Vst::ParamID id;
    std::vector<std::pair<int32, Vst::ParamValue>> points;
};

class LockedHostChanges final : public Vst::IParameterChanges
{
public:
    tresult PLUGIN_API queryInterface (const TUID wanted, void** out) override
    {
        if (iidEqual (wanted, FUnknown::iid) || iidEqual (wanted, Vst::IParameterChanges::iid))
            return lockedHostHand (static_cast<Vst::IParameterChanges*> (this), out);

        *out = nullptr;
        return kNoInterface;
    }

    uint32 PLUGIN_API addRef() override    { return 1; }
    uint32 PLUGIN_API release() override   { return 1; }

    int32 PLUGIN_API getParameterCount() override   { return (int32) queues.size(); }

    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        return index >= 0 && index < getParameterCount() ? queues[(size_t) index].get() : nullptr;
    }

    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override
    {
        for (size_t i = 0; i < queues.size(); ++i)
            if (queues[i]->id == id)
            {
                index = (int32) i;
                return queues[i].get();
            }

        index = (int32) queues.size();
        queues.push_back (std::make_unique<LockedHostQueue> (id));
        return queues.back().get();
    }

    /** The last value the block gave id, or -1. */
    double lastValueOf (Vst::ParamID id) const
    {
        for (const auto& q : queues)
            if (q->id == id && ! q->points.empty())
                return q->points.back().second;

        return -1.0;
    }

    std::vector<std::unique_ptr<LockedHostQueue>> queues;
};

/** The plug-in as the locked host loads it: its component and edit
    controller, connected, every call into them under the host's lock. */
class LockedHostPlugin
{
public:
    explicit LockedHostPlugin (const char* binaryPath)
    {
        library = ::dlopen (binaryPath, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return;

        using Entry = bool (*) (void*);
        using GetFactory = IPluginFactory* (*)();

        if (auto entry = reinterpret_cast<Entry> (::dlsym (library, "ModuleEntry")))
            entered = entry (library);

        auto getFactory = reinterpret_cast<GetFactory> (::dlsym (library, "GetPluginFactory"));
        factory = getFactory != nullptr ? getFactory() : nullptr;
        if (factory == nullptr)
            return;

        for (int32 i = 0; i < factory->countClasses(); ++i)
        {
            PClassInfo info;
            if (factory->getClassInfo (i, &info) == kResultOk && std::string (info.category) == kVstAudioEffectClass)
                factory->createInstance (info.cid, Vst::IComponent::iid, (void**) &component);
        }

        if (component == nullptr)
            return;

        const LockedHostScope scope (lock);
        component->initialize (&application);

        TUID controllerId;
        if (component->getControllerClassId (controllerId) != kResultOk
            || factory->createInstance (controllerId, Vst::IEditController::iid, (void**) &controller) != kResultOk
            || controller == nullptr)
            return;

        controller->initialize (&application);
        controller->setComponentHandler (&handler);

        component->queryInterface (Vst::IConnectionPoint::iid, (void**) &componentPoint);
        controller->queryInterface (Vst::IConnectionPoint::iid, (void**) &controllerPoint);

        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);
        }

        component->queryInterface (Vst::IAudioProcessor::iid, (void**) &processor);

        for (int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            Vst::ParameterInfo info {};
            if (controller->getParameterInfo (i, info) == kResultOk && (info.flags & Vst::ParameterInfo::kIsProgramChange) != 0)
                programChangeId = info.id;
        }
    }

    ~LockedHostPlugin()
    {
        closeWindow();

        {
            const LockedHostScope scope (lock);

            if (componentPoint != nullptr && controllerPoint != nullptr)
            {
                componentPoint->disconnect (controllerPoint);
                controllerPoint->disconnect (componentPoint);
            }

            for (auto* p : std::initializer_list<FUnknown*> { componentPoint, controllerPoint, processor })
                if (p != nullptr)
                    p->release();

            if (controller != nullptr)
            {
                controller->setComponentHandler (nullptr);
                controller->terminate();
                controller->release();
            }

            if (component != nullptr)
            {
                component->terminate();
                component->release();
            }

            if (factory != nullptr)
                factory->release();
        }

        if (entered)
            if (auto exitModule = reinterpret_cast<bool (*)()> (::dlsym (library, "ModuleExit")))
                exitModule();

        // The library stays loaded: JUCE's hosting in the same program may
        // hold it too, and its static objects outlive this test.
    }

    bool loaded() const   { return controller != nullptr && processor != nullptr && programChangeId != Vst::kNoParamId; }

    /** A call into the plug-in, as the host makes every one. */
    template <typename Call>
    void call (Call&& c)
    {
        const LockedHostScope scope (lock);
        c();
    }

    /** The window attached to the host's run loop, in a host window of the
        test's own. */
    bool openWindow()
    {
        hostWindow = std::make_unique<juce::Component>();
        hostWindow->setSize (800, 600);
        hostWindow->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        hostWindow->setVisible (true);

        call ([&]
        {
            view = controller->createView (Vst::ViewType::kEditor);
            if (view == nullptr)
                return;

            view->setFrame (&frame);
            view->attached (hostWindow->getWindowHandle(), kPlatformTypeX11EmbedWindowID);
        });

        return view != nullptr && frame.hasHandlers();
    }

    void closeWindow()
    {
        if (view == nullptr)
            return;

        call ([&]
        {
            view->removed();
            view->setFrame (nullptr);
            view->release();
        });

        view = nullptr;
        hostWindow.reset();
    }

    /** The host's GUI thread between its calls: the run loop, and the test
        program's own messages. */
    void runHostLoop (int ms)
    {
        frame.runOnce (ms);
        karvex::dispatchPendingMessages();
    }

    /** Runs the host's loop until a values-changed restart arrived, for a
        long while at most. */
    bool runUntilToldValuesChanged (int before)
    {
        for (int i = 0; i < 2000 && handler.valuesChanged.load() == before; ++i)
            runHostLoop (10);

        return handler.valuesChanged.load() > before;
    }

    /** One block, with no window: what the plug-in reports as output changes. */
    void runBlock (LockedHostChanges& out)
    {
        // The audio thread takes no host lock.
        std::thread ([&] { processBlock (nullptr, out); }).join();
    }

    /** One block on the calling thread (the host's audio thread), with the
        changes the host collected for it. */
    void processBlock (LockedHostChanges* in, LockedHostChanges& out)
    {
        constexpr int32 frames = 256;
        std::vector<float> left (frames, 0.0f), right (frames, 0.0f), outLeft (frames), outRight (frames);
        float* ins[] = { left.data(), right.data() };
        float* outs[] = { outLeft.data(), outRight.data() };

        Vst::AudioBusBuffers input {}, output {};
        input.numChannels = 2;
        input.channelBuffers32 = ins;
        output.numChannels = 2;
        output.channelBuffers32 = outs;

        Vst::ProcessData data {};
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = frames;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &input;
        data.outputs = &output;
        data.inputParameterChanges = in;
        data.outputParameterChanges = &out;
        processor->process (data);
    }

    void prepare()
    {
        call ([&]
        {
            Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, 256, hosttest::sampleRate };
            processor->setupProcessing (setup);
            component->setActive (true);
            processor->setProcessing (true);
        });
    }

    LockedHostLock lock;
    LockedHostHandler handler { lock };
    LockedHostFrame frame;
    LockedHostApplication application;

    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IAudioProcessor* processor = nullptr;
    Vst::ParamID programChangeId = Vst::kNoParamId;
    IPlugView* view = nullptr;

private:
    void* library = nullptr;
    bool entered = false;
    IPluginFactory* factory = nullptr;
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
    std::unique_ptr<juce::Component> hostWindow;
};

/** The host's audio thread: one thread for the life of the plug-in, as a
    host's is, running each block and what the host does just before it. */
class LockedHostAudioThread
{
public:
    ~LockedHostAudioThread()
    {
        {
            const std::lock_guard<std::mutex> sl (mutex);
            stopping = true;
        }

        changed.notify_all();
        thread.join();
    }

    /** Runs work on the audio thread and returns when it is done. */
    void run (std::function<void()> work)
    {
        std::unique_lock<std::mutex> sl (mutex);
        task = std::move (work);
        done = false;
        changed.notify_all();
        changed.wait (sl, [this] { return done; });
    }

private:
    void serve()
    {
        std::unique_lock<std::mutex> sl (mutex);

        for (;;)
        {
            changed.wait (sl, [this] { return stopping || task != nullptr; });

            if (task == nullptr)
                return;

            auto work = std::move (task);
            task = nullptr;
            sl.unlock();
            work();
            sl.lock();
            done = true;
            changed.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> task;
    bool done = false, stopping = false;
    std::thread thread { [this] { serve(); } };
};

// The plug-in's own program number, as host indices 0 and 994 present it.
constexpr Vst::ParamID lockedHostProgramNumber = 0, lockedHostProgramNumberAgain = 994;
constexpr int lockedHostPrograms = 300;

double lockedHostProgramValue (int program)   { return (double) program / (double) (lockedHostPrograms - 1); }

struct LockedHostCase
{
    const char* what;
    int program;   // the program the call leaves current, -1 when not a choice
    std::function<void (LockedHostPlugin&, int)> make;
};

std::vector<LockedHostCase> lockedHostCases (const juce::MemoryBlock& savedState)
{
    return {
        { "program-change parameter", 17, [] (LockedHostPlugin& p, int program)
          {
              p.call ([&] { p.controller->setParamNormalized (p.programChangeId, lockedHostProgramValue (program)); });
          } },
        { "PROGRAM at index 0", 23, [] (LockedHostPlugin& p, int program)
          {
              p.call ([&] { p.controller->setParamNormalized (lockedHostProgramNumber, lockedHostProgramValue (program)); });
          } },
        { "PROGRAM at index 994", 31, [] (LockedHostPlugin& p, int program)
          {
              p.call ([&] { p.controller->setParamNormalized (lockedHostProgramNumberAgain, lockedHostProgramValue (program)); });
          } },
        { "state restored", 7, [savedState] (LockedHostPlugin& p, int)
          {
              // As a host reopens a project: the component, then the controller.
              HostStream forComponent (savedState.getData(), savedState.getSize(), true);
              HostStream forController (savedState.getData(), savedState.getSize(), true);
              p.call ([&] { p.component->setState (&forComponent); });
              p.call ([&] { p.controller->setComponentState (&forController); });
          } },
    };
}

class LockedHost : public ::testing::TestWithParam<const char*>
{
protected:
    /** The state the cases restore: program 7 current. */
    juce::MemoryBlock stateWithProgramSeven()
    {
        LockedHostPlugin p (GetParam());
        EXPECT_TRUE (p.loaded());
        p.call ([&] { p.controller->setParamNormalized (p.programChangeId, lockedHostProgramValue (7)); });

        HostStream stream;
        p.call ([&] { p.component->getState (&stream); });
        return stream.written();
    }

    static void expectNoCallBack (const LockedHostPlugin& p)
    {
        EXPECT_EQ (p.lock.takenAgainOnItsThread.load(), 0) << "the plug-in called the host back inside the host's call";
        EXPECT_EQ (p.lock.neverFree.load(), 0);
        EXPECT_EQ (p.handler.offTheHostThread.load(), 0) << "told on a thread that is not the host's";
    }

    /** Runs the host's loop until the window's size has had its quiet time
        twice over (a timer of that period, started now, has fired), as it
        has before a user's next move. */
    static void letSizeSettle (LockedHostPlugin& p)
    {
        struct Tick : juce::Timer
        {
            bool fired = false;
            void timerCallback() override   { fired = true; }
        } tick;

        tick.startTimer (2 * karvex::KarvexAudioProcessorEditor::layoutSettleMs);

        for (int i = 0; i < 2000 && ! tick.fired; ++i)
            p.runHostLoop (10);

        tick.stopTimer();
    }
};
} // namespace

TEST_P (LockedHost, WithTheWindowAttachedEveryCallReturnsAndTheHostIsToldAfterwards)
{
    if (! karvex::prepareDisplayAtoms())
        GTEST_SKIP() << "no display";

    const auto saved = stateWithProgramSeven();

    LockedHostPlugin p (GetParam());
    ASSERT_TRUE (p.loaded());
    ASSERT_TRUE (p.openWindow()) << "the view attached to the host's run loop";
    p.runHostLoop (10);

    for (const auto& c : lockedHostCases (saved))
    {
        SCOPED_TRACE (c.what);

        // What the window's opening settles first is told first.
        for (int i = 0; i < 20; ++i)
            p.runHostLoop (5);

        const int before = p.handler.valuesChanged.load();
        c.make (p, c.program);

        EXPECT_EQ (p.handler.valuesChanged.load(), before) << "told before the host's call returned";
        EXPECT_TRUE (p.runUntilToldValuesChanged (before)) << "the host was never told the values changed";

        double programShown = -1.0;
        p.call ([&] { programShown = p.controller->getParamNormalized (lockedHostProgramNumber); });
        EXPECT_NEAR (programShown, lockedHostProgramValue (c.program), 1.0e-6) << "the value the host reads again";

        expectNoCallBack (p);
    }

    p.closeWindow();
    expectNoCallBack (p);
}

TEST_P (LockedHost, WithNoWindowEveryCallReturnsAndTheNextBlockCarriesTheValues)
{
    const auto saved = stateWithProgramSeven();

    LockedHostPlugin p (GetParam());
    ASSERT_TRUE (p.loaded());
    p.prepare();

    for (const auto& c : lockedHostCases (saved))
    {
        SCOPED_TRACE (c.what);
        LockedHostChanges settle;
        p.runBlock (settle);

        const int before = p.handler.valuesChanged.load();
        c.make (p, c.program);
        EXPECT_EQ (p.handler.valuesChanged.load(), before) << "told before the host's call returned";

        // With no window the plug-in never runs on the host's thread between
        // the host's calls: the next block reports every value instead.
        LockedHostChanges out;
        p.runBlock (out);
        EXPECT_NEAR (out.lastValueOf (lockedHostProgramNumber), lockedHostProgramValue (c.program), 1.0e-6);

        expectNoCallBack (p);
    }

    p.call ([&] { p.processor->setProcessing (false); p.component->setActive (false); });
    expectNoCallBack (p);
}

TEST_P (LockedHost, TheWindowSizesAsTheHostAsksWithinItsLimitsAndReopensAtTheSizeLeft)
{
    if (! karvex::prepareDisplayAtoms())
        GTEST_SKIP() << "no display";

    LockedHostPlugin p (GetParam());
    ASSERT_TRUE (p.loaded());
    ASSERT_TRUE (p.openWindow());

    for (int i = 0; i < 20; ++i)
        p.runHostLoop (5);

    // The sizes below are the user's, on a window the host has settled.
    letSizeSettle (p);

    auto checked = [&p] (int w, int h)
    {
        ViewRect r { 0, 0, w, h };
        p.call ([&] { EXPECT_EQ (p.view->checkSizeConstraint (&r), kResultTrue); });
        return r;
    };

    auto sizeNow = [&p]
    {
        ViewRect r {};
        p.call ([&] { p.view->getSize (&r); });
        return r;
    };

    tresult resizable = kResultFalse;
    p.call ([&] { resizable = p.view->canResize(); });
    EXPECT_EQ (resizable, kResultTrue);

    // The limits, as the host learns them by asking.
    const auto largest = checked (100000, 100000);
    const auto smallest = checked (1, 1);
    EXPECT_EQ (largest.getWidth(), 2760);
    EXPECT_EQ (smallest.getWidth(), 454);
    EXPECT_EQ (largest.getHeight() - smallest.getHeight(), 200) << "taller than the content by up to 200";

    const int content = smallest.getHeight();
    const auto inside = checked (1300, content + 120);
    EXPECT_EQ (inside.getWidth(), 1300);
    EXPECT_EQ (inside.getHeight(), content + 120);

    struct Asked { int w, h, expectedW, expectedH; };
    const Asked asked[] = { { 1300, content + 120, 1300, content + 120 },
                            { 5000, content + 900, 2760, content + 200 },
                            { 300, 100, 454, content },
                            { 1240, content + 60, 1240, content + 60 } };

    for (const auto& a : asked)
    {
        SCOPED_TRACE (juce::String (a.w) + " x " + juce::String (a.h));
        const int requestsBefore = p.frame.resizeRequests.load();
        ViewRect r { 0, 0, a.w, a.h };
        p.call ([&] { EXPECT_EQ (p.view->onSize (&r), kResultTrue); });
        EXPECT_EQ (p.frame.resizeRequests.load(), requestsBefore) << "a size request inside the host's onSize";

        for (int i = 0; i < 5; ++i)
            p.runHostLoop (5);

        EXPECT_EQ (sizeNow().getWidth(), a.expectedW);
        EXPECT_EQ (sizeNow().getHeight(), a.expectedH);
    }

    // The size left is kept once it has settled, not as the window closes.
    letSizeSettle (p);
    p.closeWindow();
    ASSERT_TRUE (p.openWindow());

    for (int i = 0; i < 20; ++i)
        p.runHostLoop (5);

    EXPECT_EQ (sizeNow().getWidth(), 1240) << "reopened at the size left";
    EXPECT_EQ (sizeNow().getHeight(), content + 60);
    expectNoCallBack (p);
}

namespace
{
struct LockedHostMidiProgramCase
{
    int bank;               // controller 32 before the program change, or -1 for none
    int program;            // the program change's number
    int selected;           // the working-bank program the instrument selects
    bool programQueueFirst; // the program-change parameter's changes come before the controllers' in the block
    bool controllerOnly = false; // the host sets the parameter on the edit controller and puts no change in the block
};

/** A bank select and program change in a MIDI track, at one position of a
    block, as Ardour 7.3 plays them to a VST3 plug-in (VST3PI::evoral_to_vst3
    and VST3PI::set_program in its libs/ardour/vst3_plugin.cc): each
    controller as the parameter the plug-in's IMidiMapping names for it, the
    program change as the program-change parameter, with the number scaled
    over the host's list of 300 programs, both at the event's position, the
    latter also set on the edit controller right there on the audio thread.
    (Ardour 7.3 itself takes the number from the third byte of the two-byte
    message, so every program change reaches a plug-in there as 0; the cases
    send the number a host means.) Audio thread. */
void playArdourProgramChange (LockedHostPlugin& p, LockedHostChanges& in, const LockedHostMidiProgramCase& c)
{
    constexpr int32 position = 32;
    int32 index = 0;

    const auto addProgramChange = [&]
    {
        if (! c.controllerOnly)
            in.addParameterData (p.programChangeId, index)->addPoint (position, lockedHostProgramValue (c.program), index);
    };

    if (c.programQueueFirst)
        addProgramChange();

    if (c.bank >= 0)
    {
        Vst::IMidiMapping* mapping = nullptr;
        p.controller->queryInterface (Vst::IMidiMapping::iid, (void**) &mapping);
        ASSERT_NE (mapping, nullptr);

        for (const auto& [controller, value] : { std::pair<int, int> { 0, 0 }, std::pair<int, int> { 32, c.bank } })
        {
            Vst::ParamID id = Vst::kNoParamId;
            ASSERT_EQ (mapping->getMidiControllerAssignment (0, 0, (Vst::CtrlNumber) controller, id), kResultOk);
            in.addParameterData (id, index)->addPoint (position, value / 127.0, index);
        }

        mapping->release();
    }

    if (! c.programQueueFirst)
        addProgramChange();

    p.controller->setParamNormalized (p.programChangeId, lockedHostProgramValue (c.program));
}

/** The program number and host program the plug-in's saved state holds. */
std::pair<int, int> lockedHostProgramsHeld (LockedHostPlugin& p)
{
    HostStream stream;
    p.call ([&] { p.component->getState (&stream); });
    const auto state = stream.written();

    if (state.getSize() < (size_t) (hosttest::framingSize + hosttest::bankChunkSize))
        return { -1, -1 };

    karvex::ParameterTable table;
    const auto* chunk = static_cast<const juce::uint8*> (state.getData()) + hosttest::framingSize;
    const auto values = karvex::StateChunks::readHostValues (chunk, state.getSize() - (size_t) hosttest::framingSize, table);

    if (! values.has_value())
        return { -1, -1 };

    int programNumber = -1;
    for (const auto& [id, value] : values->values)
        if (id == karvex::ParameterTable::idProgramNumber)
            programNumber = value;

    return { programNumber, values->currentHostProgram };
}
} // namespace

TEST_P (LockedHost, AProgramChangePlayedThroughTheProgramParameterIsTheHostsMidiNotAHostProgram)
{
    const bool instrument = std::strcmp (GetParam(), KARVEX_INSTRUMENT_BINARY) == 0;
    constexpr int hostProgram = 7;

    const LockedHostMidiProgramCase cases[] = { { 1, 5, 104, false },
                                                { 1, 5, 104, true },
                                                { 1, 5, 104, false, true },
                                                { 1, 0, 100, false },
                                                { -1, 0, 0, false },
                                                { -1, 2, 1, false },
                                                { -1, 51, 50, false },
                                                { -1, 127, 126, false },
                                                { 2, 100, 299, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("bank " + std::to_string (c.bank) + ", program change " + std::to_string (c.program)
                      + (c.programQueueFirst ? ", program queue first" : "")
                      + (c.controllerOnly ? ", on the edit controller only" : ""));

        LockedHostPlugin p (GetParam());
        ASSERT_TRUE (p.loaded());
        p.prepare();

        LockedHostAudioThread audio;

        const auto play = [&] (LockedHostChanges* in, std::function<void()> before = {})
        {
            LockedHostChanges out;
            audio.run ([&]
            {
                if (before)
                    before();

                p.processBlock (in, out);
            });
        };

        play (nullptr);

        // A program chosen from the host's preset box, on the host's thread,
        // and its value in the next block: a host program, as ever.
        p.call ([&] { p.controller->setParamNormalized (p.programChangeId, lockedHostProgramValue (hostProgram)); });
        LockedHostChanges echo;
        int32 index = 0;
        echo.addParameterData (p.programChangeId, index)->addPoint (0, lockedHostProgramValue (hostProgram), index);
        play (&echo);
        ASSERT_EQ (lockedHostProgramsHeld (p), std::make_pair (hostProgram, hostProgram));

        LockedHostChanges track;
        play (&track, [&] { playArdourProgramChange (p, track, c); });

        // The instrument selects off the audio thread, while blocks go on;
        // the control build ignores the host's MIDI.
        const int expected = instrument ? c.selected : hostProgram;
        for (int i = 0; i < 2000 && lockedHostProgramsHeld (p).first != expected; ++i)
        {
            play (nullptr);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        for (int i = 0; i < 10; ++i)
            play (nullptr);

        EXPECT_EQ (lockedHostProgramsHeld (p), std::make_pair (expected, hostProgram))
            << "(program number, host program)";

        // With no window the new program number reaches the host from the
        // plug-in's own message thread, as every value the synthesizer sends
        // does; never from inside one of the host's calls.
        EXPECT_EQ (p.lock.takenAgainOnItsThread.load(), 0) << "the plug-in called the host back inside the host's call";
        EXPECT_EQ (p.lock.neverFree.load(), 0);

        p.call ([&] { p.processor->setProcessing (false); p.component->setActive (false); });
    }
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

INSTANTIATE_TEST_SUITE_P (Bundles, LockedHost, ::testing::Values (KARVEX_INSTRUMENT_BINARY, KARVEX_CONTROL_BINARY),
                          [] (const auto& bundle) { return bundle.index == 0 ? "Instrument" : "Control"; });
