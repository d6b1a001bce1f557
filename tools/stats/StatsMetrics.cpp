/*
 * Collects request, refusal, commit and store-error counts and renders them as one text page. Each
 * method takes the same mutex, so any thread may count while another asks for the page. The counts
 * live in memory only and start from zero with each new object.
 */
#include "stats/StatsMetrics.h"

#include <sstream>

namespace tovrin::stats {

void StatsMetrics::CountRequest(const std::string& path, int status) {
    std::lock_guard lock(mutex_);
    // The first use of a pair inserts it with 0 before the increment, so a series appears in Text
    // only once it has been counted.
    ++requests_[{path, status}];
}

void StatsMetrics::CountRefusal(const std::string& reason) {
    std::lock_guard lock(mutex_);
    ++refusals_[reason];
}

void StatsMetrics::ObserveCommit(size_t writes, std::chrono::duration<double> took) {
    std::lock_guard lock(mutex_);
    ++commits_;
    committedWrites_ += writes;
    commitSeconds_ += took.count();
    // Buckets are cumulative, as Prometheus expects: a commit of 0.003 s adds one to 0.005 and to
    // each larger bound. One of 1.5 s fits none of them and shows only in commits_.
    for (size_t i = 0; i < kCommitBuckets.size(); ++i)
        if (took.count() <= kCommitBuckets[i]) ++commitBuckets_[i];
}

void StatsMetrics::CountStoreError() {
    std::lock_guard lock(mutex_);
    ++storeErrors_;
}

std::string StatsMetrics::Text() const {
    // Held until the page is built, so the buckets, sum and count describe the same commits.
    std::lock_guard lock(mutex_);
    std::ostringstream out;
    out << "# HELP tovrin_stats_requests_total Requests answered, by path and status.\n"
           "# TYPE tovrin_stats_requests_total counter\n";
    // Label text is written without escaping, so callers must pass plain names.
    for (const auto& [key, count] : requests_)
        out << "tovrin_stats_requests_total{path=\"" << key.first << "\",status=\"" << key.second
            << "\"} " << count << "\n";
    out << "# HELP tovrin_stats_refusals_total Requests refused, by reason.\n"
           "# TYPE tovrin_stats_refusals_total counter\n";
    for (const auto& [reason, count] : refusals_)
        out << "tovrin_stats_refusals_total{reason=\"" << reason << "\"} " << count << "\n";
    out << "# HELP tovrin_stats_batch_commit_seconds Time to commit one batch of writes.\n"
           "# TYPE tovrin_stats_batch_commit_seconds histogram\n";
    for (size_t i = 0; i < kCommitBuckets.size(); ++i)
        out << "tovrin_stats_batch_commit_seconds_bucket{le=\"" << kCommitBuckets[i] << "\"} "
            << commitBuckets_[i] << "\n";
    // The +Inf bucket holds each observed commit and so must equal the count below.
    out << "tovrin_stats_batch_commit_seconds_bucket{le=\"+Inf\"} " << commits_ << "\n"
        << "tovrin_stats_batch_commit_seconds_sum " << commitSeconds_ << "\n"
        << "tovrin_stats_batch_commit_seconds_count " << commits_ << "\n"
        << "# HELP tovrin_stats_committed_writes_total Records and scores committed.\n"
           "# TYPE tovrin_stats_committed_writes_total counter\n"
        << "tovrin_stats_committed_writes_total " << committedWrites_ << "\n"
        << "# HELP tovrin_stats_store_errors_total Batches the store failed to commit.\n"
           "# TYPE tovrin_stats_store_errors_total counter\n"
        << "tovrin_stats_store_errors_total " << storeErrors_ << "\n";
    return out.str();
}

}  // namespace tovrin::stats
