// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A mutex that spins a moment before it sleeps. The batch's shared state is
// held for a fraction of a microsecond at a time, by every worker many
// times a task; a thread put to sleep for that, and woken, costs tens of
// microseconds on a virtual machine. With std::condition_variable_any.
#include <pthread.h>

namespace traject::cli {

class TVerrouActif {
 public:
  TVerrouActif() {
    pthread_mutexattr_t a;
    pthread_mutexattr_init(&a);
    pthread_mutexattr_settype(&a, PTHREAD_MUTEX_ADAPTIVE_NP);
    pthread_mutex_init(&Verrou_, &a);
    pthread_mutexattr_destroy(&a);
  }
  ~TVerrouActif() { pthread_mutex_destroy(&Verrou_); }
  TVerrouActif(const TVerrouActif&) = delete;
  TVerrouActif& operator=(const TVerrouActif&) = delete;

  void lock() { pthread_mutex_lock(&Verrou_); }
  bool try_lock() { return pthread_mutex_trylock(&Verrou_) == 0; }
  void unlock() { pthread_mutex_unlock(&Verrou_); }

 private:
  pthread_mutex_t Verrou_;
};

}  // namespace traject::cli
