// Build tool: writes the images of a Windows icon file as PNGs for the
// desktop's icon theme. Usage: icon_pngs ICON OUTDIR NAME SIZE...
// writes OUTDIR/NAME-SIZE.png for each size: the icon's own image of that
// size, or else its largest image scaled, so that the theme has every size
// even while the icon file lacks one.
#include <QDir>
#include <QImage>
#include <QImageReader>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: icon_pngs ICON OUTDIR NAME SIZE...\n");
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    std::vector<QImage> images;
    do {
        QImage image = reader.read();
        if (image.isNull())
            break;
        images.push_back(std::move(image));
    } while (reader.jumpToNextImage());
    if (images.empty()) {
        std::fprintf(stderr, "icon_pngs: no image in %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    const QImage* largest = &images.front();
    for (const QImage& image : images)
        if (image.width() > largest->width())
            largest = &image;

    const QDir out(QString::fromLocal8Bit(argv[2]));
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        QImage picked;
        for (const QImage& image : images)
            if (image.width() == size && image.height() == size)
                picked = image;
        if (picked.isNull())
            picked = largest->scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QString file = out.filePath(QStringLiteral("%1-%2.png").arg(name).arg(size));
        if (!picked.save(file, "PNG")) {
            std::fprintf(stderr, "icon_pngs: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
