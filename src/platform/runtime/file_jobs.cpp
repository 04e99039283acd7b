/*
 * Cuts reading and copying into steps that each run in their own turn of the loop. Job is the
 * driver: run calls the derived class's step, reports the fraction, and then either schedules
 * itself again or disposes of the job and calls succeed. ReadJob gathers the content in memory
 * piece by piece, while CopyJob lists the whole tree in its first step and handles one entry per
 * step. A step fails by throwing Error, which ends the job through the failure callback.
 */
#include "platform/runtime/file_jobs.h"

#include "platform/core/errors.h"
#include "platform/runtime/files.h"

#include <QFile>

namespace lm::runtime {
namespace {

class Job : public Object {
public:
    Job(Callback<QString> failed, Callback<double> progress)
        : _failed(std::move(failed)), _progress(std::move(progress)) {}

protected:
    /// Does one turn's work and answers the fraction done; 1 ends the job.
    virtual double step() = 0;
    virtual void succeed() = 0;

    void construct() override {
        // The starting functions drop what make returns, so the job has to keep itself until
        // dispose.
        holdSelf();
        after(0ms, &Job::run);
    }

private:
    void run() {
        double fraction = 0;
        try {
            fraction = step();
        } catch (const Error& error) {
            dispose();
            return _failed(error.message());
        }
        // Reported before the end is acted on, so a listener hears 1 before the job's success
        // callback runs. A step that threw reports no progress.
        guarded(_progress.with(fraction));
        if (fraction < 1) {
            after(0ms, &Job::run);
        } else {
            dispose();
            succeed();
        }
    }

    Callback<QString> _failed;
    Callback<double> _progress;
};

class ReadJob final : public Job {
public:
    ReadJob(const QString& path, Callback<QByteArray> done, Callback<QString> failed, Callback<double> progress)
        : Job(std::move(failed), std::move(progress)), _file(path), _done(std::move(done)) {}

private:
    static constexpr qint64 BytesPerTurn = 4 << 20;

    double step() override {
        // The first step opens the file and later ones go on from its position. A failed open
        // falls through to the error check below.
        if (_file.isOpen() || _file.open(QIODevice::ReadOnly))
            _bytes += _file.read(std::min(BytesPerTurn, _file.bytesAvailable()));
        if (_file.error() != QFile::NoError)
            throw Error(QStringLiteral("Cannot read %1: %2").arg(_file.fileName(), _file.errorString()));
        // Asking what is left, not comparing sizes, lets an empty file finish at once instead of
        // dividing 0 by 0. A file of 10 MiB reports 0.4, 0.8 and 1.
        return _file.bytesAvailable() == 0 ? 1 : double(_bytes.size()) / double(_file.size());
    }

    void succeed() override {
        _file.close();
        _done(_bytes);
    }

    QFile _file;
    QByteArray _bytes;
    Callback<QByteArray> _done;
};

class CopyJob final : public Job {
public:
    CopyJob(QString from, QString to, bool overwrite, Callback<> done, Callback<QString> failed,
            Callback<double> progress)
        : Job(std::move(failed), std::move(progress)), _from(std::move(from)), _to(std::move(to)),
          _overwrite(overwrite), _done(std::move(done)) {}

private:
    double step() override {
        // Empty only in the first step, since collect adds at least the root. The list is complete
        // before anything is written, so a copy into a subfolder of the source does not pick up
        // its own output.
        if (_entries.isEmpty()) {
            if (!_overwrite && runtime::exists(_to))
                throw Error(QStringLiteral("Cannot copy to %1: it already exists").arg(_to));
            collect({});
        }
        const QString& entry = _entries[_copied++];
        if (isDirectory(_from + entry))
            makeDirectory(_to + entry);
        else
            copyFile(_from + entry, _to + entry);
        // Counts entries, not bytes: one large file among four entries still moves the fraction by
        // 0.25.
        return double(_copied) / double(_entries.size());
    }

    // Puts a folder before its content, so that step makes it before filling it. Entries are
    // relative to the source, with the empty text for the root: "", "/a", "/a/x.txt". A plain file
    // has no children and ends the recursion.
    void collect(const QString& entry) {
        _entries << entry;
        for (const QString& child : listDirectory(_from + entry))
            collect(entry + u'/' + fileName(child));
    }

    void succeed() override { _done(); }

    QString _from;
    QString _to;
    bool _overwrite;
    Callback<> _done;
    QStringList _entries;
    qsizetype _copied = 0;
};

} // namespace

void readInBackground(const QString& path, Callback<QByteArray> done, Callback<QString> failed,
                      Callback<double> progress) {
    make<ReadJob>(path, std::move(done), std::move(failed), std::move(progress));
}

void copyInBackground(const QString& from, const QString& to, bool overwrite, Callback<> done, Callback<QString> failed,
                      Callback<double> progress) {
    make<CopyJob>(from, to, overwrite, std::move(done), std::move(failed), std::move(progress));
}

} // namespace lm::runtime
