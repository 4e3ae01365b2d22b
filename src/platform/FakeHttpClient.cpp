/*
 * Calls the handler inside Send, but delivers its response later through the queue.
 */
#include "platform/FakeHttpClient.h"

#include <utility>

namespace manna {

void FakeHttpClient::Send(HttpRequest request, Done done) {
    HttpResponse response;
    if (handler_) {
        response = handler_(request);
    } else {
        response.error = "no handler";
    }
    requests_.push_back(std::move(request));
    if (done) {
        // The task holds its own share of the alive flag, so it can still read it after the client
        // is gone and then skip `done`.
        queue_.Post(
            [alive = alive_, done = std::move(done), response = std::move(response)]() mutable {
                if (*alive) {
                    done(std::move(response));
                }
            });
    }
}

}  // namespace manna
