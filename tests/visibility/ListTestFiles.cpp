#include "ListTestFiles.h"

#include <QtEndian>

#include <zlib.h>

namespace zvtest {

namespace {

QByteArray Deflate(const QByteArray &data, int windowBits)
{
    z_stream stream {};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

void Put16(QByteArray &out, quint16 value)
{
    out.append(char(value & 0xff)).append(char(value >> 8));
}

void Put32(QByteArray &out, quint32 value)
{
    Put16(out, quint16(value & 0xffff));
    Put16(out, quint16(value >> 16));
}

} // namespace

QByteArray Gzip(const QByteArray &data)
{
    return Deflate(data, MAX_WBITS + 16);
}

QByteArray Zip(const QList<QPair<QString, QByteArray>> &entries, bool deflate)
{
    QByteArray out;
    QByteArray directory;
    for (const auto &[name, data] : entries) {
        const QByteArray fileName = name.toUtf8();
        const QByteArray body = deflate ? Deflate(data, -MAX_WBITS) : data;
        const quint32 crc = quint32(
            crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
        const quint32 offset = quint32(out.size());
        Put32(out, 0x04034b50);
        Put16(out, 20);
        Put16(out, 0);
        Put16(out, deflate ? 8 : 0);
        Put32(out, 0);
        Put32(out, crc);
        Put32(out, quint32(body.size()));
        Put32(out, quint32(data.size()));
        Put16(out, quint16(fileName.size()));
        Put16(out, 0);
        out.append(fileName).append(body);

        Put32(directory, 0x02014b50);
        Put16(directory, 20);
        Put16(directory, 20);
        Put16(directory, 0);
        Put16(directory, deflate ? 8 : 0);
        Put32(directory, 0);
        Put32(directory, crc);
        Put32(directory, quint32(body.size()));
        Put32(directory, quint32(data.size()));
        Put16(directory, quint16(fileName.size()));
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put32(directory, 0);
        Put32(directory, offset);
        directory.append(fileName);
    }
    const quint32 directoryOffset = quint32(out.size());
    out.append(directory);
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, quint16(entries.size()));
    Put16(out, quint16(entries.size()));
    Put32(out, quint32(directory.size()));
    Put32(out, directoryOffset);
    Put16(out, 0);
    return out;
}

QByteArray TrancoText(int rows, const QByteArray &lineEnd)
{
    QByteArray text;
    for (int i = 1; i <= rows; ++i)
        text += QByteArray::number(i) + ",site" + QByteArray::number(i) + ".example" + lineEnd;
    return text;
}

QByteArray MajesticHeader()
{
    return "GlobalRank,TldRank,Domain,TLD,RefSubNets,RefIPs,IDN_Domain,IDN_TLD,PrevGlobalRank,"
           "PrevTldRank,PrevRefSubNets,PrevRefIPs";
}

QByteArray MajesticLine(int rank, const QByteArray &domain, int subnets, int ips)
{
    const QByteArray tld = domain.mid(domain.lastIndexOf('.') + 1);
    return QByteArray::number(rank) + ',' + QByteArray::number(rank) + ',' + domain + ',' + tld
        + ',' + QByteArray::number(subnets) + ',' + QByteArray::number(ips) + ',' + domain + ','
        + tld + ',' + QByteArray::number(rank) + ',' + QByteArray::number(rank) + ','
        + QByteArray::number(subnets) + ',' + QByteArray::number(ips);
}

QByteArray WebGraphHeader()
{
    return "#harmonicc_pos\t#harmonicc_val\t#pr_pos\t#pr_val\t#host_rev\t#n_hosts";
}

QByteArray WebGraphLine(int harmonic, int pageRank, const QByteArray &reversedName)
{
    return QByteArray::number(harmonic) + "\t3.1E7\t" + QByteArray::number(pageRank) + "\t0.0123\t"
        + reversedName + "\t42";
}

} // namespace zvtest
