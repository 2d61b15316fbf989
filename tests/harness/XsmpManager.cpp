/*
 * Plays a session manager for the tests over ICE and XSMP: clients connect at FAddress and
 * register, and AskToSave tells them to save. The thread in Run accepts connections and hands
 * their messages to libICE, which leads to the callbacks that NewClient installs. FMutex guards
 * the connection lists between that thread and callers of AskToSave. The callbacks run while Run
 * holds it, so they must not lock it themselves.
 */
#include "tests/harness/XsmpManager.h"

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace {

// Any client on this machine may connect: the test's programs carry no ICE authority.
Bool AnyHost(char*) {
  return True;
}

}  // namespace

XsmpManager::XsmpManager() {
  // A client that goes away is an I/O error of its connection; the library's own handler would
  // end the test with it.
  IceSetIOErrorHandler([](IceConn) {});
  char error[256] = "";
  if (!SmsInitialize("plinkar-test", "1", NewClient, this, AnyHost, sizeof error, error))
    throw std::runtime_error(std::string("the session manager cannot start: ") + error);
  if (!IceListenForConnections(&FListenerCount, &FListeners, sizeof error, error))
    throw std::runtime_error(std::string("the session manager cannot listen: ") + error);
  // The host is checked at two levels, for the ICE connection and for the session protocol on top
  // of it. SmsInitialize was given AnyHost for the second; each listener needs it for the first.
  for (int i = 0; i < FListenerCount; ++i) IceSetHostBasedAuthProc(FListeners[i], AnyHost);
  char* address = IceComposeNetworkIdList(FListenerCount, FListeners);
  FAddress = address;
  std::free(address);
  // Started last, because Run uses the listeners straight away.
  FThread = std::thread([this] { Run(); });
}

XsmpManager::~XsmpManager() {
  FStopping = true;
  // Run looks at the flag again after a poll of at most 50 ms. Once it has ended, no callback can
  // touch the lists that are taken down below.
  FThread.join();
  const std::lock_guard lock(FMutex);
  // A client that ended without saying goodbye (killed, or its display gone) leaves its state.
  for (SmsConn client : FClientConnections) SmsCleanUp(client);
  for (IceConn connection : FConnections) IceCloseConnection(connection);
  IceFreeListenObjs(FListenerCount, FListeners);
}

// Asks for a save as at a logout: global and local state, shutdown announced, any interaction
// allowed, no hurry. It does not wait for the clients; their answers arrive on the thread and
// raise FSavesDone.
void XsmpManager::AskToSave() {
  const std::lock_guard lock(FMutex);
  for (SmsConn client : FClientConnections)
    SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleAny, False);
  // libICE buffers its output, so without the flush the requests could stay unsent.
  for (IceConn connection : FConnections) IceFlush(connection);
}

void XsmpManager::Run() {
  while (!FStopping) {
    std::vector<pollfd> waits;
    {
      const std::lock_guard lock(FMutex);
      for (int i = 0; i < FListenerCount; ++i)
        waits.push_back({IceGetListenConnectionNumber(FListeners[i]), POLLIN, 0});
      for (IceConn connection : FConnections)
        waits.push_back({IceConnectionNumber(connection), POLLIN, 0});
    }
    // The lock is not held during the wait, so AskToSave can get in. A timeout or an interrupted
    // poll goes back to check FStopping.
    if (::poll(waits.data(), waits.size(), 50) <= 0) continue;
    const std::lock_guard lock(FMutex);
    for (int i = 0; i < FListenerCount; ++i) {
      if (!(waits[static_cast<std::size_t>(i)].revents & POLLIN)) continue;
      IceAcceptStatus status;
      IceConn connection = IceAcceptConnection(FListeners[i], &status);
      // The handshake is not over yet; its messages pass through Serve later. The new connection
      // has no entry in `waits` and is first polled in the next round.
      if (connection) FConnections.push_back(connection);
    }
    // Picked out before any is served, because Serve may erase from FConnections and shift the
    // indexes. The listeners come first in `waits`: with 2 of them, waits[3] belongs to
    // FConnections[1].
    std::vector<IceConn> ready;
    for (std::size_t i = static_cast<std::size_t>(FListenerCount); i < waits.size(); ++i)
      if (waits[i].revents & (POLLIN | POLLHUP))
        ready.push_back(FConnections[i - static_cast<std::size_t>(FListenerCount)]);
    for (IceConn connection : ready) Serve(connection);
  }
}

// A client that went away is let go.
void XsmpManager::Serve(IceConn connection) {
  if (IceProcessMessages(connection, nullptr, nullptr) != IceProcessMessagesIOError) return;
  IceCloseConnection(connection);
  std::erase(FConnections, connection);
}

// libSM calls this when a client opens the session protocol. `data` is the `this` given to
// SmsInitialize, and the mask names the callbacks that are filled in. Returning 1 accepts the
// client.
Status XsmpManager::NewClient(SmsConn client, SmPointer data, unsigned long* mask,
                              SmsCallbacks* callbacks, char**) {
  auto* self = static_cast<XsmpManager*>(data);
  self->FClientConnections.push_back(client);
  *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
          SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
          SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
          SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
  callbacks->register_client = {[](SmsConn conn, SmPointer me, char* previousId) -> Status {
                                  // The reply keeps a copy of the id; both strings are ours.
                                  char* id = SmsGenerateClientID(conn);
                                  SmsRegisterClientReply(conn, id);
                                  std::free(id);
                                  // Null for a client that brings no earlier id, which free
                                  // accepts.
                                  std::free(previousId);
                                  ++static_cast<XsmpManager*>(me)->FClients;
                                  return 1;
                                },
                                self};
  // Leave to interact is given at once, without making one client wait for another.
  callbacks->interact_request = {[](SmsConn conn, SmPointer, int) { SmsInteract(conn); }, self};
  callbacks->interact_done = {[](SmsConn, SmPointer, Bool) {}, self};
  callbacks->save_yourself_request = {[](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}, self};
  // The second phase starts at once too, without waiting for the other clients to finish their
  // first.
  callbacks->save_yourself_phase2_request = {
      [](SmsConn conn, SmPointer) { SmsSaveYourselfPhase2(conn); }, self};
  // Unsuccessful saves count as well, since the client's success flag is not looked at.
  callbacks->save_yourself_done = {
      [](SmsConn, SmPointer me, Bool) { ++static_cast<XsmpManager*>(me)->FSavesDone; }, self};
  // A client that says goodbye is no longer asked to save: its connection is freed here.
  callbacks->close_connection = {[](SmsConn conn, SmPointer me, int count, char** reasons) {
                                   SmFreeReasons(count, reasons);
                                   std::erase(static_cast<XsmpManager*>(me)->FClientConnections,
                                              conn);
                                   SmsCleanUp(conn);
                                 },
                                 self};
  // The properties are handed over to the callback to free. None are kept, which is why
  // get_properties answers with an empty list.
  callbacks->set_properties = {[](SmsConn, SmPointer, int count, SmProp** properties) {
                                 for (int i = 0; i < count; ++i) SmFreeProperty(properties[i]);
                                 std::free(properties);
                               },
                               self};
  callbacks->delete_properties = {[](SmsConn, SmPointer, int count, char** names) {
                                    for (int i = 0; i < count; ++i) std::free(names[i]);
                                    std::free(names);
                                  },
                                  self};
  callbacks->get_properties = {
      [](SmsConn conn, SmPointer) { SmsReturnProperties(conn, 0, nullptr); }, self};
  return 1;
}
