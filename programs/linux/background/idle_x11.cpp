#include "programs/linux/background/idle_x11.h"

#include <QSocketNotifier>

#include <cstdlib>
#include <cstring>

namespace programs::background {

namespace {

constexpr char kCounterName[] = "IDLETIME";

xcb_sync_int64_t syncValue(int64_t value)
{
    return xcb_sync_int64_t{int32_t(value >> 32), uint32_t(value & 0xFFFFFFFFu)};
}

int64_t valueOf(const xcb_sync_int64_t& value)
{
    return (int64_t(value.hi) << 32) | int64_t(value.lo);
}

// The IDLETIME counter of the server, or 0. The list is read by hand:
// libxcb's iterator over it misses the padding after each name and reads
// every name but the first from the wrong place.
xcb_sync_counter_t idleTimeCounter(xcb_connection_t* c)
{
    xcb_sync_counter_t found = 0;
    xcb_sync_list_system_counters_reply_t* list =
        xcb_sync_list_system_counters_reply(c, xcb_sync_list_system_counters(c), nullptr);
    if (!list)
        return 0;
    // Each entry: counter (4 bytes), resolution (8), name length (2), the
    // name, padded to a multiple of 4 bytes.
    constexpr size_t kNameAt = 14;
    const auto* entry = reinterpret_cast<const uint8_t*>(list + 1);
    const uint8_t* end = reinterpret_cast<const uint8_t*>(list + 1) + size_t(list->length) * 4;
    for (uint32_t i = 0; i < list->counters_len && entry + kNameAt <= end; ++i) {
        uint32_t counter = 0;
        uint16_t length = 0;
        std::memcpy(&counter, entry, sizeof counter);
        std::memcpy(&length, entry + 12, sizeof length);
        if (entry + kNameAt + length > end)
            break;
        if (length == sizeof kCounterName - 1 && std::memcmp(entry + kNameAt, kCounterName, length) == 0)
            found = counter;
        entry += (kNameAt + length + 3) & ~size_t(3);
    }
    std::free(list);
    return found;
}

}  // namespace

std::unique_ptr<XIdleTimeSource> XIdleTimeSource::open(IdleOffers& offers)
{
    offers.xSession = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (!offers.xSession)
        return nullptr;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return nullptr;
    }
    offers.xReached = true;
    const xcb_query_extension_reply_t* sync = xcb_get_extension_data(c, &xcb_sync_id);
    xcb_sync_counter_t counter = 0;
    if (sync && sync->present) {
        std::free(xcb_sync_initialize_reply(
            c, xcb_sync_initialize(c, XCB_SYNC_MAJOR_VERSION, XCB_SYNC_MINOR_VERSION), nullptr));
        counter = idleTimeCounter(c);
    }
    if (!counter) {
        xcb_disconnect(c);
        return nullptr;
    }
    offers.xIdleTime = true;
    return std::unique_ptr<XIdleTimeSource>(new XIdleTimeSource(c, counter, sync->first_event));
}

XIdleTimeSource::XIdleTimeSource(xcb_connection_t* connection, xcb_sync_counter_t counter, uint8_t firstEvent)
    : connection_(connection), counter_(counter), firstEvent_(firstEvent)
{
}

XIdleTimeSource::~XIdleTimeSource()
{
    delete notifier_;
    xcb_disconnect(connection_);
}

bool XIdleTimeSource::watch(int idleMs, std::string& error)
{
    Q_UNUSED(error);
    idleMs_ = idleMs;
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { readEvents(); });
    arm(true);
    return true;
}

// Comparisons, not transitions: an alarm set while its test already holds
// (the user came back before it was set) fires at once, and one that has
// fired rests until it is set again, so that each crossing is told once.
// The two tests meet without overlap: idleness at the idle time or past it,
// the user's return one millisecond below it. A return tested at the idle
// time itself holds on the very value that raised idleness when the server
// raised it on the dot, and would fire at once as a false return.
void XIdleTimeSource::arm(bool forIdleness)
{
    waitingForIdleness_ = forIdleness;
    const uint32_t mask = XCB_SYNC_CA_COUNTER | XCB_SYNC_CA_VALUE_TYPE | XCB_SYNC_CA_VALUE | XCB_SYNC_CA_TEST_TYPE |
                          XCB_SYNC_CA_DELTA | XCB_SYNC_CA_EVENTS;
    const xcb_sync_int64_t value = syncValue(forIdleness ? idleMs_ : idleMs_ - 1);
    const xcb_sync_int64_t delta = syncValue(0);
    const uint32_t list[] = {counter_,
                             XCB_SYNC_VALUETYPE_ABSOLUTE,
                             uint32_t(value.hi),
                             value.lo,
                             forIdleness ? XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON : XCB_SYNC_TESTTYPE_NEGATIVE_COMPARISON,
                             uint32_t(delta.hi),
                             delta.lo,
                             1};
    if (!alarm_) {
        alarm_ = xcb_generate_id(connection_);
        xcb_sync_create_alarm(connection_, alarm_, mask, list);
    } else {
        xcb_sync_change_alarm(connection_, alarm_, mask, list);
    }
    xcb_flush(connection_);
}

void XIdleTimeSource::alarmFired(bool idle)
{
    // A fired alarm rests, so one whose value tells no crossing (a late
    // notice of an earlier setting) is set again as it was: left resting,
    // nothing more would ever be heard.
    if (idle != waitingForIdleness_) {
        arm(waitingForIdleness_);
        return;
    }
    arm(!idle);
    if (idle && onIdle)
        onIdle();
    else if (!idle && onActive)
        onActive();
}

void XIdleTimeSource::readEvents()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        if ((event->response_type & 0x7F) == firstEvent_ + XCB_SYNC_ALARM_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_sync_alarm_notify_event_t*>(event);
            if (notify->alarm == alarm_ && notify->state != XCB_SYNC_ALARMSTATE_DESTROYED)
                alarmFired(valueOf(notify->counter_value) >= idleMs_);
        }
        std::free(event);
    }
    if (xcb_connection_has_error(connection_)) {
        notifier_->setEnabled(false);
        if (onLost)
            onLost("the connection to the X display " + qEnvironmentVariable("DISPLAY").toStdString() + " was lost");
    }
}

}  // namespace programs::background
